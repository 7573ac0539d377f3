#include "config/register_write.h"

#include <algorithm>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/vb_text.h"

namespace config {
namespace {

constexpr int kRateRegister = 4;
// A rate change takes the modem longer to answer than any other register write.
constexpr float kRateWriteSeconds = 1.0f;
constexpr int16_t kRateWriteCount = 20;
constexpr float kWriteSeconds = 0.5f;
constexpr int16_t kWriteCount = 2;
constexpr float kStoreSeconds = 2.0f;
constexpr int16_t kStoreCount = 21;
constexpr float kFactorySeconds = 2.0f;
constexpr int16_t kFactoryCount = 14;
// A remote write's answer comes back over the acoustic link: the remote time-out and this margin.
constexpr float kRemoteWriteMargin = 5.0f;
constexpr int16_t kRemoteWriteCount = 145;

// One local exchange whose silence is answered by "Lost Local Communication" without waiting for the
// user: the caller stops, and the window that sent it stays as it is.
bool LocalAnswered(const std::string& command, float seconds, int16_t count) {
    SendCommand(command);
    if (!WaitForResponse(seconds, count).empty()) return true;
    ShowLocalModemLostModeless();
    return false;
}

WriteOutcome AskRemote(const std::string& command, float seconds) {
    SendCommand(command);
    const std::string reply = WaitForResponse(seconds, kRemoteWriteCount);
    if (LocalModemLost(reply)) return WriteOutcome::LocalModemLost;
    if (!IsNoRemoteReply(reply)) return WriteOutcome::Done;
    ShowNoRemote();
    return WriteOutcome::RemoteSilent;
}

}  // namespace

std::vector<int16_t> ChangedRegisters(const RegValueImage& edit, const RegValueImage& known,
                                      const ConfigRegTable& order) {
    std::vector<int16_t> changed;
    for (const int16_t n : order)
        if (edit[n] != known[n]) changed.push_back(n);
    return changed;
}

std::string LocalWriteCommand(int reg, int value) {
    return "ATS" + vb::Dec(reg) + "=" + vb::Dec(value);
}

std::string RemoteWriteCommand(int16_t remoteId, const std::vector<int16_t>& changed,
                               const RegValueImage& edit) {
    if (changed.size() == 1)
        return RemoteCommand(remoteId, ",EW" + vb::Dec(changed[0]) + "=" + vb::Dec(edit[changed[0]]));
    const auto [lo, hi] = std::minmax_element(changed.begin(), changed.end());
    std::string command = RemoteCommand(remoteId, ",EW" + vb::Dec(*lo) + ":" + vb::Dec(*hi) + "=");
    for (int r = *lo; r <= *hi; ++r) command += vb::Dec(edit[r]) + " ";
    return command;
}

WriteOutcome WriteLocalRegisters(const std::vector<int16_t>& changed) {
    for (const int16_t n : changed) {
        const bool rate = n == kRateRegister;
        if (!LocalAnswered(LocalWriteCommand(n, gRegNew[n]), rate ? kRateWriteSeconds : kWriteSeconds,
                           rate ? kRateWriteCount : kWriteCount))
            return WriteOutcome::LocalModemLost;
    }
    if (changed.empty() || LocalAnswered("AT&W", kStoreSeconds, kStoreCount)) return WriteOutcome::Done;
    return WriteOutcome::LocalModemLost;
}

WriteOutcome WriteRemoteRegisters(const std::vector<int16_t>& changed, float baseTimeout) {
    if (changed.empty()) return WriteOutcome::Done;
    return AskRemote(RemoteWriteCommand(gRemoteId, changed, gRegNew), baseTimeout + kRemoteWriteMargin);
}

WriteOutcome ApplyRemoteSerial(float baseTimeout) {
    SendCommand(RemoteCommand(gRemoteId, ",ES"));
    // Only the local modem's silence counts here: the unit has taken the write already.
    if (LocalModemLost(WaitForResponse(baseTimeout + kRemoteWriteMargin, kRemoteWriteCount)))
        return WriteOutcome::LocalModemLost;
    return WriteOutcome::Done;
}

WriteOutcome ResetLocalToFactory() {
    if (!AskLocalModem("AT&F", kFactorySeconds, kFactoryCount)) return WriteOutcome::LocalModemLost;
    if (!LocalAnswered("AT&W", kStoreSeconds, kStoreCount)) return WriteOutcome::LocalModemLost;
    return WriteOutcome::Done;
}

void CommitRegisters() {
    for (const int16_t n : gConfigRegs) gRegValue[n] = gRegNew[n];
}

}  // namespace config

#include "operations/auto_power.h"

#include <functional>
#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/packet_bytes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/frm_auto_config.h"
#include "operations/test_report.h"
#include "platform/dialogs.h"

namespace {

constexpr int16_t kLowestPower = 1;
constexpr int16_t kFullPower = 8;
// Local replies come within half a second.
constexpr float kLocalSeconds = 0.5f;

// One failure of the step: the first only asks the caller to repeat it, the second is reported.
void StepFailed(const std::function<void()>& reportSecondFailure) {
    if (!gAutoConfigRetry) {
        gAutoConfigRetry = true;
        return;
    }
    reportSecondFailure();
}

void DataError() {
    platform::MsgBox("Error in data, please retry command", platform::vbExclamation, "Error");
    GoOnline();
}

FirstReply RemoteAnswer(const std::string& command) {
    SendCommand(command);
    return AwaitFirstReply();
}

void ShowProgress() {
    FrmAutoConfig& progress = frmAutoConfig();
    progress.Label1->setCaption("Processing the Power Level");
    progress.Show();
}

// The new level written to the remote unit; false when the step stops here.
bool WriteRemoteLevel(int16_t level) {
    gRemotePower = level;
    switch (RemoteAnswer("AT$P" + vb::Dec(gRemoteId) + "," + vb::Dec(level))) {
        case FirstReply::LocalLost:
            return false;
        case FirstReply::RemoteSilent:
            StepFailed(ShowNoRemote);
            return false;
        case FirstReply::Heard:
            return true;
    }
    return false;
}

// The local modem follows the remote's level for this run only: nothing is stored in it.
bool MatchLocalLevel() {
    if (gPowerLevel[1] == gPowerLevel[2]) return true;
    gPowerLevel[1] = gPowerLevel[2];
    gLocalPower = gPowerLevel[1];
    return AskLocalModem("ats6=" + vb::Dec(gPowerLevel[1]), kLocalSeconds, 8).has_value();
}

}  // namespace

int16_t PowerLevelAfterAgc(int16_t level, int16_t agc) {
    const int steps = agc >= 40 ? 2 : agc >= 32 ? 1 : agc >= 11 ? 0 : agc >= 6 ? -1 : -2;
    for (int i = 0; i < steps && level < kFullPower; ++i) ++level;
    for (int i = 0; i > steps && level > kLowestPower; --i) --level;
    return level;
}

void AutoSetPowerLevel() {
    EnterCommandMode();
    const int16_t levelAtEntry = gPowerLevel[2];
    ShowLinkState("WAITING FOR RESPONSE");
    ShowProgress();
    if (!AskLocalModem("ATS12=" + vb::Dec(kStandardPacketCode), kLocalSeconds, 8)) return;
    // The tests that follow count the packet the modem now sends.
    gPacketBytes = kPacketBytes[kStandardPacketCode];

    switch (RemoteAnswer("ATX" + vb::Dec(gRemoteId))) {
        case FirstReply::LocalLost:
            return;
        case FirstReply::RemoteSilent:
            StepFailed(ShowNoRemote);
            return;
        case FirstReply::Heard:
            break;
    }
    const TestReport report = ReadTestReport(AwaitTestReport());
    if (!report.hasMod) {
        StepFailed(DataError);
        return;
    }
    const int16_t agc = vb::CInt(report.agc.value_or(0));

    // The stored level changes before it is written, so a repeated step starts from it.
    gPowerLevel[2] = PowerLevelAfterAgc(gPowerLevel[2], agc);
    if (gPowerLevel[2] != levelAtEntry && !WriteRemoteLevel(gPowerLevel[2])) return;
    if (!MatchLocalLevel()) return;
    ShowRemotePower(gPowerLevel[2]);
    ShowLocalPower(gPowerLevel[1]);
    gAutoConfigRetry = false;
}

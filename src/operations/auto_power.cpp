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

// The new level written to the remote unit; false when the step stops here. Stored only once the remote
// unit has heard it: a repeated step starts from the level it holds.
bool WriteRemoteLevel(int16_t level) {
    switch (RemoteAnswer("AT$P" + vb::Dec(gRemoteId) + "," + vb::Dec(level))) {
        case FirstReply::LocalLost:
            return false;
        case FirstReply::RemoteSilent:
            StepFailed(ShowNoRemote);
            return false;
        case FirstReply::Heard:
            gPowerLevel[2] = level;
            gRemotePower = level;
            return true;
    }
    return false;
}

// The local modem follows the remote's level for this run only: nothing is stored in it.
bool MatchLocalLevel(int16_t level) {
    if (gPowerLevel[1] == level) return true;
    if (!AskLocalModem("ats6=" + vb::Dec(level), kLocalSeconds, 8)) return false;
    gPowerLevel[1] = level;
    gLocalPower = level;
    // The next remote contact writes gNewPower into the local modem when it differs: it must be this level.
    gNewPower = level;
    return true;
}

// Sets both modems from the gain the remote unit's test was heard at; false when the step stops here.
bool SetLevelsFromAgc(int16_t agc) {
    const int16_t level = PowerLevelAfterAgc(gPowerLevel[2], agc);
    if (level != gPowerLevel[2] && !WriteRemoteLevel(level)) return false;
    if (!MatchLocalLevel(level)) return false;
    ShowRemotePower(level);
    return true;
}

}  // namespace

bool PowerLevelKnown(int16_t level) {
    return level >= kLowestPower && level <= kFullPower;
}

int16_t PowerLevelAfterAgc(int16_t level, int16_t agc) {
    const int steps = agc >= 40 ? 2 : agc >= 32 ? 1 : agc >= 11 ? 0 : agc >= 6 ? -1 : -2;
    for (int i = 0; i < steps && level < kFullPower; ++i) ++level;
    for (int i = 0; i > steps && level > kLowestPower; --i) --level;
    return level;
}

void AutoSetPowerLevel() {
    EnterCommandMode();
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
    // A level no status reported (no contact yet with this unit) cannot be moved by steps: both modems
    // keep theirs, and the results say so.
    if (PowerLevelKnown(gPowerLevel[2]) && !SetLevelsFromAgc(vb::CInt(report.agc.value_or(0)))) return;
    ShowLocalPower(gPowerLevel[1]);
    gAutoConfigRetry = false;
}

#include "release/release_exchange.h"

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "release/burn_wire_watch.h"
#include "release/frm_range.h"
#include "release/frm_release.h"
#include "release/release_code.h"

namespace {

// An acoustic release reports how its release went within this time of verifying the code.
constexpr double kReleaseReportSeconds = 60.0;

void echo(const std::string& reply) {
    if (gViewCommands) AppendToTerminal(reply);
}

// The modem goes back on line unless it is already: "ATO" on line would go to the remote unit as data.
void BackOnLine() {
    if (!gOnLine) GoOnline();
}

void BackToEntry(FrmRelease& window) {
    window.setEntryEnabled(true);
    window.bringToFront();
}

// After a confirmed release the user tracks the rising unit.
void TrackReleasedUnit() {
    BackOnLine();
    frmRange().ShowModal();
    BackOnLine();
}

// The unit did not answer the command: the modem stays in command mode, the user may send again.
void NoResponse(FrmRelease& window, std::string reply) {
    reply += ReadCharacters(RestOfCodeAnswer(CodeAnswer::NoResponse, window.kind()));
    echo(reply);
    window.setPasswordState("  No Response");
    window.stopAnimation();
    ShowNoRemote();
    BackToEntry(window);
}

void InvalidCode(FrmRelease& window, std::string reply) {
    reply += ReadCharacters(RestOfCodeAnswer(CodeAnswer::Invalid, window.kind()));
    echo(reply);
    window.setPasswordState("  Invalid Code");
    if (window.kind() == ReleaseKind::Release) window.setConfirmationState("  Aborted");
    window.stopAnimation();
    platform::MsgBox("Error! Invalid release code sent. Verify the release code.", platform::vbExclamation,
                     "Error");
    window.setEntryEnabled(true);
    GoOnline();
    window.bringToFront();
}

void Verified(FrmRelease& window, std::string reply) {
    reply += ReadCharacters(RestOfCodeAnswer(CodeAnswer::Verified, window.kind()));
    echo(reply);
    window.setPasswordState("  Verified");
    window.setConfirmationState("  Waiting for Confirmation...");
}

void Garbled(FrmRelease& window) {
    echo(ReadUpTo(0));
    platform::MsgBox("Error in Data, Please Retry Sending the Command", platform::vbExclamation, "Error");
    window.setEntryEnabled(true);
    window.setChecksEnabled(false);
    GoOnline();
    window.bringToFront();
}

void ReleaseReported(FrmRelease& window) {
    std::string reply = ReadCharacters(kReleaseReportLength);
    const ReleaseReport report = ReadReleaseReport(reply);
    switch (report) {
        case ReleaseReport::NoResponse:
            echo(reply + ReadUpTo(0));
            window.setConfirmationState("  No Response");
            window.stopAnimation();
            ShowNoRemote();
            BackToEntry(window);
            return;
        case ReleaseReport::Confirmed:
            window.stopAnimation();
            window.setPasswordState("  Confirmed");
            window.setConfirmationState("  Confirmed");
            platform::MsgBox(
                "Vexlo Release has been Released! Use the Auto-range command to check the range.",
                platform::vbInformation, "Release Confirmation");
            ReadCharacters(RestOfReleaseReport(report));
            window.Unload();
            TrackReleasedUnit();
            return;
        case ReleaseReport::NotConfirmed:
            echo(reply + ReadCharacters(RestOfReleaseReport(report)));
            window.stopAnimation();
            window.setPasswordState("  Confirmed");
            window.setConfirmationState("  Not Confirmed");
            platform::MsgBox(
                "Warning! Release command received, but release not confirmed. Try resending the command.",
                platform::vbExclamation, "Warning");
            window.setEntryEnabled(true);
            GoOnline();
            window.bringToFront();
            return;
        case ReleaseReport::Garbled:
            Garbled(window);
            return;
    }
}

void AwaitReleaseReport(FrmRelease& window) {
    const double deadline = platform::clock().monotonic() + kReleaseReportSeconds;
    if (WaitForCharacters(kReleaseReportLength, deadline)) {
        ReleaseReported(window);
        return;
    }
    ShowNoRemote();
    window.setEntryEnabled(true);
}

// Sends the command and reads the unit's answer to the code; a missing unit and a wrong code end there.
CodeAnswer SendCommandAndReadAnswer(FrmRelease& window, const std::string& code) {
    SendCommand(ReleaseCommandLine(window.kind(), window.remoteId(), code));
    const std::string reply = ReadCharacters(7);
    const CodeAnswer answer = ReadCodeAnswer(reply);
    switch (answer) {
        case CodeAnswer::NoResponse:
            NoResponse(window, reply);
            break;
        case CodeAnswer::Invalid:
            InvalidCode(window, reply);
            break;
        case CodeAnswer::Verified:
            Verified(window, reply);
            break;
        case CodeAnswer::Garbled:
            break;
    }
    return answer;
}

void ReleaseAcousticRelease(FrmRelease& window, const std::string& code) {
    window.setPasswordState("  Verifying Release Code...");
    window.setConfirmationState("  Waiting for Confirmation...");
    const CodeAnswer answer = SendCommandAndReadAnswer(window, code);
    if (answer == CodeAnswer::Verified) AwaitReleaseReport(window);
    if (answer == CodeAnswer::Garbled) Garbled(window);
}

// The window has closed after the burn-wire wait.
void AfterBurnWireWait(FrmRelease& window) {
    window.Unload();
    const bool released = window.VexloModemReleased;
    // Set before the modem goes on line: from its first tick the main window keeps watching.
    if (!released) gReleasePending = true;
    BackOnLine();
    if (released) {
        TrackReleasedUnit();
        return;
    }
    if (BurnWireSeen()) {
        ReportBurnWireRelease();
        return;
    }
    platform::MsgBox(
        "The release has not been confirmed. A messagebox will appear indicating that the unit has been "
        "released when the confirmation is received. The confirmation may be missed if received while "
        "executing a command.",
        platform::vbExclamation, "KestrovinPC");
}

void ReleaseBurnWireUnit(FrmRelease& window, const std::string& code) {
    window.setPasswordState("  Verifying Release Code...");
    window.lblConfirmation->setCaption("");
    const CodeAnswer answer = SendCommandAndReadAnswer(window, code);
    // A garbled answer may still have released the unit: the wait follows all the same.
    if (answer == CodeAnswer::NoResponse || answer == CodeAnswer::Invalid) return;
    window.awaitBurnWire();
    // The run ended while the window waited: nothing more goes to the port.
    if (!CommPort().portOpen()) return;
    AfterBurnWireWait(window);
}

}  // namespace

void RunReleaseExchange(FrmRelease& window, const std::string& code) {
    EnterCommandMode();
    window.playAnimation();
    if (window.kind() == ReleaseKind::Release)
        ReleaseAcousticRelease(window, code);
    else
        ReleaseBurnWireUnit(window, code);
}

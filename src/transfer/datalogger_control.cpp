#include "transfer/datalogger_control.h"

#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "transfer/frm_waiting.h"
#include "transfer/remote_buffer.h"

namespace {

// The remote register write answers within the remote time-out and this much more.
constexpr float kSwitchMargin = 5.0f;
constexpr int16_t kSwitchReplyLength = 145;
// Erasing the buffer takes the remote unit this much longer than an ordinary answer.
constexpr float kClearMargin = 25.0f;
constexpr int16_t kClearReplyLength = 2;

// Remote S15: 2 has the unit log what it receives, 1 not.
void SwitchRemoteDatalogger(bool on) {
    EnterCommandMode();
    ShowLinkState("WAITING FOR RESPONSE");
    const std::string command = RemoteCommand(gRemoteId, std::string(",EW15=") + (on ? "2" : "1"));
    if (!AskRemoteUnit(command, gRemoteTimeout + kSwitchMargin, kSwitchReplyLength)) return;
    ShowDataloggerSwitch(on);
    GoOnline();
}

bool ConfirmClear() {
    const std::string question =
        vb::Concat("This Command Will Permanently Erase", vb::vbCrLf, "All Data Stored In The Remote Buffer",
                   vb::vbCrLf, "Click OK to Proceed or CANCEL to Abort");
    return platform::MsgBox(question, platform::vbExclamation | platform::vbOKCancel, "Kestrovin PC") ==
           platform::vbOK;
}

// The wait window is up exactly while the erase command waits, however the wait ends.
class WaitingWindow {
  public:
    WaitingWindow() {
        frmWaiting().Label1->setCaption(vb::Concat(vb::CR, vb::LF, vb::LF, "Clearing Remote Buffer..."));
        frmWaiting().Show();
    }
    ~WaitingWindow() { close(); }
    WaitingWindow(const WaitingWindow&) = delete;
    WaitingWindow& operator=(const WaitingWindow&) = delete;
    void close() {
        if (frmWaitingLoaded()) frmWaiting().Unload();
    }
};

}  // namespace

void EnableRemoteDatalogger() {
    SwitchRemoteDatalogger(true);
}

void DisableRemoteDatalogger() {
    SwitchRemoteDatalogger(false);
}

void ClearRemoteBuffer() {
    if (!ConfirmClear()) return;
    EnterCommandMode();
    ShowLinkState("WAITING FOR RESPONSE");
    WaitingWindow waiting;
    const BufferReply reply =
        AskBufferCommand("AT$BC" + vb::Dec(gRemoteId), gRemoteTimeout + kClearMargin, kClearReplyLength);
    waiting.close();
    switch (reply.answer) {
        case BufferAnswer::LocalSilent:
            LocalModemLost(reply.text);
            return;
        case BufferAnswer::RemoteSilent:
            ShowNoRemote();
            return;
        case BufferAnswer::Answered:
            break;
    }
    ShowBufferFill(0);
    platform::MsgBox("The Remote Buffer was Successfully Cleared", platform::vbInformation,
                     "Clear Remote Buffer    ");
    GoOnline();
}

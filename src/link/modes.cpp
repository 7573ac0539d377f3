#include "link/modes.h"

#include <QAction>

#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "platform/form.h"
#include "platform/mouse_pointer.h"
#include "platform/program_end.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"

namespace {

bool gCloseHeld = false;

// The top-level menus, in the order both switches walk them.
constexpr QAction* FrmMain::*kMainMenus[] = {
    &FrmMain::mnuFile,       &FrmMain::mnuPredeploy, &FrmMain::mnuAccousticComm, &FrmMain::MnuConfig,
    &FrmMain::mnuDatalogger, &FrmMain::mnuTransfer,  &FrmMain::mnuDiag,          &FrmMain::mnuHelp,
};

void setMainMenus(bool enabled) {
    FrmMain& m = frmMain();
    for (QAction* FrmMain::*menu : kMainMenus) (m.*menu)->setEnabled(enabled);
}

// The settings panel's up-downs and SET buttons, the break item and the remote-ID SET: off in command
// mode so that no second operation can start from the main window while one waits for the modem.
void setOperationControls(bool enabled) {
    FrmMain& m = frmMain();
    m.UpDown1->setEnabled(enabled);
    for (size_t i : {0u, 1u}) {
        m.UpDown2[i]->setEnabled(enabled);
        m.UpDown3[i]->setEnabled(enabled);
        m.cmdBaudSet[i]->setEnabled(enabled);
        m.cmdPowerSet[i]->setEnabled(enabled);
    }
    m.mnuAccCommQTVSend->setEnabled(enabled);
    m.cmdRemoteSet->setEnabled(enabled);
}

}  // namespace

void DisableMainMenus() {
    setMainMenus(false);
}

void EnterCommandMode() {
    if (gLocalOnly) return;
    FrmMain& m = frmMain();
    DisableMainMenus();
    setOperationControls(false);
    m.StatusBar1->setPanel(4, "");
    gOnLine = false;
    m.StatusBar1->setPanel(2, "COMMAND");
    m.Timer1->setEnabled(false);
    platform::setMousePointer(platform::Pointer::Hourglass);
    // The escape goes out bare: a CR after it would be taken as a command.
    m.MSComm1->output("+++");
    m.txtTerminal->setText("+++");
    // The modem's answer to the escape is not judged: a missed escape shows in the operation's own reply.
    WaitAndReadPort(1.0f);
}

void GoOnline() {
    if (gLocalOnly) return;
    SendCommand("ATO");
    if (WaitForResponse(2.0f, 27).empty()) {
        frmNoLocal().ShowModal();
        return;
    }
    FrmMain& m = frmMain();
    gOnLine = true;
    m.StatusBar1->setPanel(2, "ON LINE");
    m.txtInput->setEnabled(true);
    m.txtInput->setFocus();
    m.Timer1->setEnabled(true);
    platform::setMousePointer(platform::Pointer::Default);
    setOperationControls(true);
    gRxBuffer.clear();
    m.StatusBar1->setPanel(4, gCaptureOn ? "CAPTURE ON" : "CAPTURE OFF");
    setMainMenus(true);
    CarryOutHeldClose();
}

void ShowNoRemote() {
    gRemoteRegsValid = false;
    if (gRemoteFound) {
        frmNoRemote().ShowModal();
        if (!gReleaseFormOpen) GoOnline();
    } else {
        frmRemote().ShowModal();
        // Going on without a remote unit ends the operation on line, without GoOnline.
        CarryOutHeldClose();
    }
}

// Window events run only inside a wait, so a close that arrives while none runs comes between operations.
bool HoldCloseDuringOperation() {
    if (!AnyWaitRunning()) return false;
    gCloseHeld = true;
    return true;
}

void CarryOutHeldClose() {
    if (!gCloseHeld || AnyWaitRunning()) return;
    gCloseHeld = false;
    if (frmMain().Unload(platform::vbFormControlMenu)) platform::EndProgram();
}

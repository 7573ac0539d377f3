/*
 * Builds the modem-connection warning window and carries out the user's choice. Retry and Commport
 * unload the window first, then hand their work to the shared attempt loop gRetries, which runs it
 * once the modal window has closed; both attempts end in InitializeModems. Demo only unloads, and
 * Exit ends the program. frmRetry and frmRetryLoaded reach the single instance held in gSlot.
 */
#include "shell/frm_retry.h"

#include <QBoxLayout>

#include "config/frm_comm.h"
#include "link/command_exchange.h"
#include "platform/mouse_pointer.h"
#include "platform/program_end.h"
#include "shell/dialog_helpers.h"
#include "shell/startup.h"

namespace {
platform::FormSlot<FrmRetry> gSlot;
dialog_helpers::AttemptLoop gRetries;
}  // namespace

FrmRetry::FrmRetry() : platform::Form("frmRetry") {
    using namespace dialog_helpers;
    const auto [top, frame] =
        StartWindow(*this, "Check Modem Connection", "Warning - No Modem Detected", &Frame1);
    Label1[0] = AddLabel(*frame, "(1)  Make sure that modem is powered up");
    Label1[1] = AddLabel(*frame, "(2)  Check the connection between the PC Comm port and the modem");
    Label1[2] = AddLabel(*frame, "(3)  Adjust Commport Settings as required");
    QBoxLayout& buttons = AddRow(*top);
    cmdRetry = AddButton(buttons, "Retry", [this] { cmdRetry_Click(); });
    cmdComm = AddButton(buttons, "Commport", [this] { cmdComm_Click(); });
    cmdDemo = AddButton(buttons, "Demo", [this] { cmdDemo_Click(); });
    cmdExit = AddButton(buttons, "Exit", [this] { cmdExit_Click(); });
    // Retry is the default button, so it is the choice taken when the user simply confirms.
    cmdRetry->setDefault(true);
    FixSize(*top);
}

void FrmRetry::Form_Load() {
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmRetry::cmdRetry_Click() {
    Unload();
    // The attempt runs through gRetries rather than here, because the window that was clicked has
    // just been unloaded.
    gRetries.run([] {
        // Whatever a half-awake modem still sends must not pass for the reply to the next probe.
        WaitAndReadPort(3.0f);
        InitializeModems();
    });
}

void FrmRetry::cmdComm_Click() {
    Unload();
    gRetries.run([] {
        // The user may change the port settings before the modems are probed again.
        frmComm().ShowModal();
        InitializeModems();
    });
}

// The run goes on without a modem; the Close box does the same.
void FrmRetry::cmdDemo_Click() {
    Unload();
}

void FrmRetry::cmdExit_Click() {
    platform::EndProgram();
}

FrmRetry& frmRetry() {
    return gSlot.get();
}
bool frmRetryLoaded() {
    return gSlot.loaded();
}

/*
 * Answers what the link reports with the shell's windows: a missing port opens frmComm, a lost
 * local modem frmNoLocal, and a silent remote unit frmNoRemote if it had been found, else
 * frmRemote. A mode change switches the main window between its command-mode and on-line states,
 * and a close request unloads the main window. InstallShellLinkEvents hands one receiver to
 * setLinkEvents.
 */
#include "shell/shell_link_events.h"

#include "config/frm_comm.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/shared_state.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"

namespace {

class ShellLinkEvents final : public LinkEvents {
  public:
    void CommPortUnavailable() override { frmComm().ShowModal(); }
    void LocalModemLost() override { frmNoLocal().ShowModal(); }
    void RemoteSilent(bool wasFound) override {
        if (wasFound)
            frmNoRemote().ShowModal();
        else
            frmRemote().ShowModal();
    }
    void ModeChanged(bool onLine) override { onLine ? showOnLine() : showCommandMode(); }
    bool CloseMainWindow() override { return frmMain().Unload(platform::vbFormControlMenu); }

  private:
    static void showCommandMode() {
        FrmMain& m = frmMain();
        ShowMenuState(MenuMode::CommandMode);
        m.StatusBar1->setPanel(4, "");
        ShowLinkState("COMMAND");
        // The receive tick stops in command mode, so nothing reads the port.
        m.Timer1->setEnabled(false);
    }
    static void showOnLine() {
        FrmMain& m = frmMain();
        ShowLinkState("ON LINE");
        m.txtInput->setEnabled(true);
        m.txtInput->setFocus();
        m.Timer1->setEnabled(true);
        m.StatusBar1->setPanel(4, gCaptureOn ? "CAPTURE ON" : "CAPTURE OFF");
        ShowMenuState(MenuMode::OnLine);
    }
};

}  // namespace

void InstallShellLinkEvents() {
    // Static, so the pointer given to setLinkEvents stays valid until the program ends.
    static ShellLinkEvents events;
    setLinkEvents(&events);
}

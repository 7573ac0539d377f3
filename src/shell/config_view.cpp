// The main window's side of the register dialog, the serial configuration and the band window.
#include "link/main_view.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/remote_contact.h"

void ShowLocalBitRate(int16_t index) {
    FrmMain& m = frmMain();
    m.UpDown2[0]->setValue(index);
    m.UpDown2_Change(0);
    m.lblBaud[0]->setForeColor(platform::kBlack);
}

void ShowLocalModemLostModeless() {
    frmNoLocal().Show();
}

void ContactRemoteUnit() {
    DetectRemoteModem();
}

void CloseMainWindow() {
    frmMain().Unload(platform::vbFormCode);
}

bool MainWindowClosing() {
    return !frmMainLoaded() || frmMain().isUnloading();
}

void ShowFrequencyBand(const std::string& panelText) {
    frmMain().StatusBar1->setPanel(3, panelText);
}

void EnableMainWindow(bool on) {
    frmMain().setEnabled(on);
}

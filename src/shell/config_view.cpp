// The displays of the serial configuration and band windows.
#include "link/main_view.h"
#include "shell/frm_main.h"

void ShowFrequencyBand(const std::string& panelText) {
    frmMain().StatusBar1->setPanel(3, panelText);
}

void EnableMainWindow(bool on) {
    frmMain().setEnabled(on);
}

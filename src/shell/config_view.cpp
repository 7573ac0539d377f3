// The main window's side of the register configuration.
#include "config/config_view.h"

#include <QAction>

#include "link/shared_state.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/remote_contact.h"

namespace config_view {

void ShowWaitingForResponse() {
    frmMain().StatusBar1->setPanel(2, "WAITING FOR RESPONSE");
}

void ShowLocalModemLostModeless() {
    frmNoLocal().Show();
}

void ShowDataloggerMode(bool datalogging) {
    FrmMain& m = frmMain();
    m.mnuDataloggerDisable->setEnabled(datalogging);
    m.mnuDataloggerEnable->setEnabled(!datalogging);
}

void ShowStoredRate(int side, int index) {
    FrmMain& m = frmMain();
    const auto s = static_cast<size_t>(side);
    m.UpDown2[s]->setValue(index);
    m.lblBaud[s]->setForeColor(platform::kBlack);
}

void ShowStoredPower(int side, int level) {
    FrmMain& m = frmMain();
    const auto s = static_cast<size_t>(side);
    m.UpDown3[s]->setValue(level);
    m.lblPower[s]->setForeColor(platform::kBlack);
}

void EnableConfigurationItems() {
    FrmMain& m = frmMain();
    for (QAction* item : {m.mnuPredeploy, m.MnuConfig, m.mnuDiag}) item->setEnabled(true);
    m.UpDown1->setEnabled(true);
    m.cmdRemoteSet->setEnabled(true);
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

}  // namespace config_view

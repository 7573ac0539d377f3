// The main window's side of what the link test and the automatic configuration show of their own.
#include "link/main_view.h"
#include "shell/frm_main.h"

// As the remote's mirror: the change handling runs even when the value did not change.
void ShowLocalPower(int16_t level) {
    FrmMain& f = frmMain();
    f.UpDown3[0]->setValue(level);
    f.UpDown3_Change(0);
    f.lblPower[0]->setForeColor(platform::kBlack);
}

void RecheckUnsavedChanges() {
    frmMain().CheckForChanges();
}

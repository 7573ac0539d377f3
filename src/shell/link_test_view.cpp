// The main window's side of what the link test and the automatic configuration show.
#include "operations/link_test_view.h"

#include "shell/frm_main.h"

void ShowLinkState(const std::string& text) {
    frmMain().StatusBar1->setPanel(2, text);
}

void AppendToTerminal(const std::string& text) {
    frmMain().txtTerminal->append(text);
}

int16_t RemoteBitRateShown() {
    return static_cast<int16_t>(frmMain().UpDown2[1]->value());
}

void ShowLocalPower(int16_t level) {
    FrmMain& f = frmMain();
    f.UpDown3[0]->setValue(level);
    f.lblPower[0]->setForeColor(platform::kBlack);
}

void RecheckUnsavedChanges() {
    frmMain().CheckForChanges();
}

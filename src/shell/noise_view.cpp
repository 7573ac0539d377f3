#include "link/noise_view.h"

#include "shell/frm_main.h"

void ShowNoiseLevel(int value) {
    frmMain().ProgressBar1[1]->setValue(value);
}

std::string ShownLinkState() {
    return frmMain().StatusBar1->panel(2);
}

void ShowLinkState(const std::string& text) {
    frmMain().StatusBar1->setPanel(2, text);
}

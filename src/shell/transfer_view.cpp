// The main window's side of the capture and the datalogger download.
#include "link/main_view.h"
#include "link/shared_state.h"
#include "shell/frm_main.h"

void ShowCaptureState(bool on) {
    // In command mode the panel stays empty; the return on line shows the capture state.
    if (gOnLine) frmMain().StatusBar1->setPanel(4, on ? "CAPTURE ON" : "CAPTURE OFF");
}

void ReceiveInCommandMode() {
    FrmMain& m = frmMain();
    m.Timer1->setEnabled(true);
    m.txtInput->setEnabled(true);
}

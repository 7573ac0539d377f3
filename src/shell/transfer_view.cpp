// The main window's side of the capture and the datalogger operations.
#include "transfer/transfer_view.h"

#include <QAction>

#include "link/shared_state.h"
#include "shell/frm_main.h"

void ShowLinkStateText(const std::string& text) {
    frmMain().StatusBar1->setPanel(2, text);
}

void ShowCaptureState(bool on) {
    // In command mode the panel stays empty; the return on line shows the capture state.
    if (gOnLine) frmMain().StatusBar1->setPanel(4, on ? "CAPTURE ON" : "CAPTURE OFF");
}

void EnableMainControls() {
    FrmMain& m = frmMain();
    for (QAction* menu : {m.mnuFile, m.mnuPredeploy, m.mnuAccousticComm, m.MnuConfig, m.mnuDatalogger,
                          m.mnuTransfer, m.mnuDiag, m.mnuHelp})
        menu->setEnabled(true);
    m.cmdRemoteSet->setEnabled(true);
    m.UpDown1->setEnabled(true);
    for (size_t side : {0u, 1u}) {
        m.cmdBaudSet[side]->setEnabled(true);
        m.cmdPowerSet[side]->setEnabled(true);
        m.UpDown2[side]->setEnabled(true);
        m.UpDown3[side]->setEnabled(true);
    }
}

void ShowDataloggerSwitch(bool loggerOn) {
    FrmMain& m = frmMain();
    m.mnuDataloggerDisable->setEnabled(loggerOn);
    m.mnuDataloggerEnable->setEnabled(!loggerOn);
}

void ReceiveInCommandMode() {
    FrmMain& m = frmMain();
    m.Timer1->setEnabled(true);
    m.txtInput->setEnabled(true);
}

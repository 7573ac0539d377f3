// Placeholder: the settings panel.
#include "shell/frm_main.h"

void FrmMain::UpDown1_Change() {}
void FrmMain::UpDown2_Change(int) {}
void FrmMain::UpDown3_Change(int) {}
void FrmMain::cmdBaudSet_Click(int) {}
void FrmMain::cmdPowerSet_Click(int) {}
void FrmMain::cmdRemoteSet_Click() {}
void FrmMain::cmdUndo_Click() {}
void FrmMain::mnuFile_Click() {}
void FrmMain::mnuPredeploy_Click() {}
void FrmMain::mnuAccousticComm_Click() {}
void FrmMain::MnuConfig_Click() {}
void FrmMain::mnuDatalogger_Click() {}
void FrmMain::mnuTransfer_Click() {}
void FrmMain::mnuDiag_Click() {}
void FrmMain::mnuHelp_Click() {}
void FrmMain::CheckForChanges() {}

void FrmMain::connectSettingsPanel() {
    UpDown1->onChange = [this] { UpDown1_Change(); };
    connect(cmdRemoteSet, &QPushButton::clicked, this, [this] { cmdRemoteSet_Click(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
    for (int i : {0, 1}) {
        UpDown2[i]->onChange = [this, i] { UpDown2_Change(i); };
        UpDown3[i]->onChange = [this, i] { UpDown3_Change(i); };
        connect(cmdBaudSet[i], &QPushButton::clicked, this, [this, i] { cmdBaudSet_Click(i); });
        connect(cmdPowerSet[i], &QPushButton::clicked, this, [this, i] { cmdPowerSet_Click(i); });
    }
}

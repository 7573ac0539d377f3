// Placeholder until the main window's layout lands: creates the members so the tree links.
#include "shell/frm_main.h"

namespace {
platform::FormSlot<FrmMain> gSlot;
}

FrmMain& frmMain() { return gSlot.get(); }
bool frmMainLoaded() { return gSlot.loaded(); }

FrmMain::FrmMain() : platform::Form("frmMain") {
    for (QAction** a : {&mnuFile, &mnuFileClear, &mnuShowDisWindows, &mnuFileChat, &mnuFileNoChat, &mnuFileExit,
                        &mnuPredeploy, &mnuPredeployBattery, &mnuPredeployModem, &mnuAccousticComm,
                        &mnuAccCommTest, &mnuAccCommChkReleaseStatus, &mnuAccCommSndReleaseCmd,
                        &mnuAccCommRange, &mnuAccCommAutoRange, &mnuAccCommStatus, &mnuAccCommQTVSend,
                        &MnuConfig, &mnuConfigLocal, &mnuConfigRemote, &mnuConfigPCComm, &mnuConfigRange,
                        &mnuConfigSpeed, &mnuAutoConfig, &mnuDatalogger, &mnuDataloggerEnable,
                        &mnuDataloggerDisable, &mnuDataloggerCheck, &mnuDataloggerDownload,
                        &mnuDataloggerSuspend, &mnuDataloggerResume, &mnuDataloggerClear, &mnuTransfer,
                        &mnuTransferUpload, &mnuTransferCapture, &mnuDiag, &mnuDiagNoise, &mnuDiagLocalBatt,
                        &mnuDiagRemoteBatt, &mnuDiagPing, &mnuDiagFSKCmd, &mnuDiagVersion, &mnuDiagView,
                        &mnuDiagViewEnable, &mnuDiagViewDisable, &mnuHelp, &mnuHelpAbout}) {
        *a = new QAction(this);
        (*a)->setCheckable(true);
    }
}

FrmMain::~FrmMain() = default;

void FrmMain::Form_Load() {}
void FrmMain::mnuDiagFSKCmd_Click() {}
void FrmMain::CheckForChanges() {}
void FrmMain::buildLayout() {}
void FrmMain::buildMenus() {}

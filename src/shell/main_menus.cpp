// The main window's menu items. Most hand over to the operation they name; the serial break, the band
// check for the FSK tones, the reset of the suppressed warnings, chat mode, command view and clearing the
// terminal live here.
#include <string>

#include "config/frm_config.h"
#include "config/frm_range_units.h"
#include "config/frm_speed.h"
#include "config/register_read.h"
#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "operations/auto_config.h"
#include "operations/battery.h"
#include "operations/frm_ping_test.h"
#include "operations/link_test.h"
#include "operations/noise_test.h"
#include "operations/remote_status.h"
#include "planner/frm_batt_calc.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "release/frm_fsk_cmd.h"
#include "release/frm_range.h"
#include "release/frm_release.h"
#include "release/range.h"
#include "release/release_status.h"
#include "shell/frm_aboutx.h"
#include "shell/frm_main.h"
#include "shell/menu_states.h"
#include "shell/terminal_pane.h"
#include "transfer/capture.h"
#include "transfer/datalogger_control.h"
#include "transfer/datalogger_download.h"
#include "transfer/remote_buffer.h"
#include "transfer/upload.h"

namespace {

// The bands whose transducers can send FSK release tones, as status panel 3 begins.
bool BandSendsFskTones(const std::string& band) {
    const std::string start = band.substr(0, 3);
    return start == "RLS" || start == "LOW";
}

}  // namespace

// --- File

void FrmMain::mnuFileClear_Click() {
    terminalPane().show(PaneText::Replacing, "");
}

void FrmMain::mnuShowDisWindows_Click() {
    const int answer = platform::MsgBox(
        "All messages hidden by selecting the \"Don't show this message again\" box will now be shown.",
        platform::vbOKCancel, "Show Disabled Message Windows");
    if (answer != platform::vbOK) return;
    gNoShowExit = 0;
    platform::SaveSetting("KestrovinPC", "NoShows", "frmExit", "0");
    gNoShowReleaseConfirm = 0;
    platform::SaveSetting("KestrovinPC", "NoShows", "frmReleaseConfirm", "0");
}

void FrmMain::mnuFileChat_Click() {
    SetChatMode(true);
}
void FrmMain::mnuFileNoChat_Click() {
    SetChatMode(false);
}
void FrmMain::mnuFileExit_Click() {
    Unload(platform::vbFormCode);
}

// --- Predeployment

void FrmMain::mnuPredeployBattery_Click() {
    frmBattCalc().Show();
}
void FrmMain::mnuPredeployModem_Click() {
    OpenRegisterDialog(config::kPredeploymentTarget);
}

// --- Acoustic Communication

void FrmMain::mnuAccCommTest_Click() {
    RunLinkTest();
}
void FrmMain::mnuAccCommChkReleaseStatus_Click() {
    CheckReleaseStatus();
}
void FrmMain::mnuAccCommSndReleaseCmd_Click() {
    ShowReleaseDialog();
}

void FrmMain::mnuAccCommRange_Click() {
    GetRange();
}

void FrmMain::mnuAccCommAutoRange_Click() {
    RunAutoRanger();
}

void FrmMain::mnuAccCommStatus_Click() {
    gShowBufferMsg = true;
    GetRemoteStatus();
    gShowBufferMsg = false;
}

void FrmMain::mnuAccCommQTVSend_Click() {
    SendBreak();
    // The break stays on line and never passes GoOnline: a close held during it runs here.
    CarryOutHeldActions();
}

// --- Configuration

void FrmMain::mnuConfigLocal_Click() {
    OpenRegisterDialog(config::kLocalTarget);
}
void FrmMain::mnuConfigRemote_Click() {
    OpenRegisterDialog(config::kRemoteTarget);
}
void FrmMain::mnuConfigPCComm_Click() {
    OpenSerialConfiguration();
}
void FrmMain::mnuConfigRange_Click() {
    frmRangeUnits().ShowModal();
}
void FrmMain::mnuConfigSpeed_Click() {
    frmSpeed().ShowModal();
}
void FrmMain::mnuAutoConfig_Click() {
    RunAutoConfiguration();
}

// --- Datalogger

void FrmMain::mnuDataloggerEnable_Click() {
    EnableRemoteDatalogger();
}
void FrmMain::mnuDataloggerDisable_Click() {
    DisableRemoteDatalogger();
}

void FrmMain::mnuDataloggerCheck_Click() {
    CheckDataloggerBuffer();
}

void FrmMain::mnuDataloggerDownload_Click() {
    PrepareDataloggerDownload();
}
void FrmMain::mnuDataloggerClear_Click() {
    ClearRemoteBuffer();
}

// --- File Transfer

void FrmMain::mnuTransferUpload_Click() {
    UploadFile();
}
void FrmMain::mnuTransferCapture_Click() {
    ToggleCapture();
}

// --- Diagnostic

void FrmMain::mnuDiagNoise_Click() {
    RunNoiseTest();
}
void FrmMain::mnuDiagLocalBatt_Click() {
    CheckLocalBattery();
}
void FrmMain::mnuDiagRemoteBatt_Click() {
    CheckRemoteBattery();
}
void FrmMain::mnuDiagPing_Click() {
    RunPingTest();
}

void FrmMain::mnuDiagFSKCmd_Click() {
    if (BandSendsFskTones(StatusBar1->panel(3))) {
        // The tool leaves the modem in command mode; a run for release tones only ends after it.
        frmFSKCmd().ShowModal();
        if (!RlsOnly) GoOnline();
        return;
    }
    platform::MsgBox("FSK Commands are only available in LOW or RLS frequency bands!",
                     platform::vbExclamation, "Alert");
}

void FrmMain::mnuDiagVersion_Click() {
    ShowModemVersion();
}
void FrmMain::mnuDiagViewEnable_Click() {
    SetCommandView(true);
}
void FrmMain::mnuDiagViewDisable_Click() {
    SetCommandView(false);
}

// --- Help

void FrmMain::mnuHelpAbout_Click() {
    frmAboutx().ShowModal();
}

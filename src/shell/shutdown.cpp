// Closing the main window: the exit warning, then the end of the run.
#include "shell/shutdown.h"

#include <string>

#include "config/frm_adv_config.h"
#include "config/frm_comm.h"
#include "config/frm_config.h"
#include "config/frm_pc_config.h"
#include "config/frm_range_units.h"
#include "config/frm_speed.h"
#include "config/register_read.h"
#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/modes.h"
#include "link/settings_file.h"
#include "link/shared_state.h"
#include "operations/frm_auto_con_res.h"
#include "operations/frm_auto_config.h"
#include "operations/frm_noise.h"
#include "operations/frm_ping_test.h"
#include "planner/frm_batt_calc.h"
#include "platform/dialogs.h"
#include "release/frm_fsk_cmd.h"
#include "release/frm_range.h"
#include "release/frm_release.h"
#include "release/frm_release_confirm.h"
#include "shell/frm_aboutx.h"
#include "shell/frm_exit.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"
#include "shell/frm_splash.h"
#include "transfer/datalogger_download.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_dling.h"
#include "transfer/frm_emptydatalogger.h"
#include "transfer/frm_upload.h"
#include "transfer/frm_upload_abort.h"
#include "transfer/frm_waiting.h"

namespace {

template <auto Get>
platform::Form& AsForm() {
    return Get();
}

struct OtherWindow {
    bool (*loaded)();
    platform::Form& (*form)();
};

// Every window but the main one, in the order the end of the run closes them.
const OtherWindow kOtherWindows[] = {
    // clang-format off
    {frmAboutxLoaded, AsForm<&frmAboutx>},
    {frmAdvConfigLoaded, AsForm<&frmAdvConfig>},
    {frmAutoConfigLoaded, AsForm<&frmAutoConfig>},
    {frmAutoConResLoaded, AsForm<&frmAutoConRes>},
    {frmBattCalcLoaded, AsForm<&frmBattCalc>},
    {frmCommLoaded, AsForm<&frmComm>},
    {frmConfigLoaded, AsForm<&frmConfig>},
    {frmDLingLoaded, AsForm<&frmDLing>},
    {frmDLTimeLoaded, AsForm<&frmDLTime>},
    {frmEmptydataloggerLoaded, AsForm<&frmEmptydatalogger>},
    {frmExitLoaded, AsForm<&frmExit>},
    {frmFSKCmdLoaded, AsForm<&frmFSKCmd>},
    {frmIDSelectLoaded, AsForm<&frmIDSelect>},
    {frmNoiseLoaded, AsForm<&frmNoise>},
    {frmNoLocalLoaded, AsForm<&frmNoLocal>},
    {frmNoRemoteLoaded, AsForm<&frmNoRemote>},
    {frmPCConfigLoaded, AsForm<&frmPCConfig>},
    {frmPingTestLoaded, AsForm<&frmPingTest>},
    {frmRangeLoaded, AsForm<&frmRange>},
    {frmRangeUnitsLoaded, AsForm<&frmRangeUnits>},
    {frmReleaseLoaded, AsForm<&frmRelease>},
    {frmReleaseConfirmLoaded, AsForm<&frmReleaseConfirm>},
    {frmRemoteLoaded, AsForm<&frmRemote>},
    {frmRetryLoaded, AsForm<&frmRetry>},
    {frmSpeedLoaded, AsForm<&frmSpeed>},
    {frmSplashLoaded, AsForm<&frmSplash>},
    {frmUploadLoaded, AsForm<&frmUpload>},
    {frmUploadAbortLoaded, AsForm<&frmUploadAbort>},
    {frmWaitingLoaded, AsForm<&frmWaiting>},
    // clang-format on
};

// A window that is not loaded is left alone: touching it would load it first.
void CloseOtherWindows() {
    for (const OtherWindow& window : kOtherWindows)
        if (window.loaded()) window.form().Unload(platform::vbFormCode);
}

// One restore command; false when the local modem did not answer (frmNoLocal has then ended the run).
bool Restored(const std::string& command, int16_t count) {
    SendCommand(command);
    if (!WaitForResponse(0.5f, count).empty()) return true;
    frmNoLocal().ShowModal();
    return false;
}

// A kept register text still holds its start value until the start-up has read the register.
bool ReadThisRun(const CodeText& saved) {
    return saved.str() != CodeText{}.str();
}

}  // namespace

bool FrmMain::Form_QueryUnload(int reason) {
    // Closing inside a wait would restore the registers and close the port under the running operation.
    if (reason == platform::vbFormControlMenu && HoldCloseDuringOperation()) return true;
    // A close the system starts (shut-down, log-off) cannot wait for the user.
    if (gNoShowExit != 0 || gConfigTarget == 0 || reason >= platform::vbAppWindows) return false;
    frmExit().ShowModal();
    if (!ExitCancel) return false;
    ExitCancel = false;
    // The dialog reads the registers: while an operation keeps the modem (a download streaming in) it
    // opens once that has ended, and the operation goes on untouched.
    const auto openDialog = [] {
        TalkToModemFromHere([] { OpenRegisterDialog(config::kPredeploymentTarget); });
    };
    if (!HoldWhileModemBusy(openDialog)) openDialog();
    return true;
}

bool FrmMain::Form_Unload() {
    // The end of the run speaks to the modem on its own: whatever held it is being ended here.
    const HolderStep endOfRun(this);
    // A download cut short by the close keeps every payload that has reached the port.
    if (gDownloadActive) Timer1_Timer();
    CloseDownloadAtExit();
    // Without an open port (the start-up found none) nothing goes to the modem.
    if (MSComm1->portOpen()) RestoreLocalModemSettings();
    WriteConfigFile();
    CloseOtherWindows();
    // An operation interrupted by the end of the run may still let events run: nothing reads the port now.
    Timer1->setEnabled(false);
    if (MSComm1->portOpen()) MSComm1->setPortOpen(false);
    return false;
}

void RestoreLocalModemSettings() {
    // Only what the start-up read in this run goes back: a run that ended before reading a register has
    // nothing of it to restore, and writing placeholders would store them in the modem.
    const bool keptS13 = ReadThisRun(gSavedS13);
    const bool keptS11 = ReadThisRun(gSavedS11);
    if (!keptS13 && !keptS11 && !gS3Changed) return;
    // Bytes the port could not send (an upload's abort gave up on them) would carry the escape and the
    // commands after them to the remote unit as data: the run ends without them, and says so.
    if (CommPort().outBufferCount() > 0) {
        platform::MsgBox(
            "The local modem's registers could not be restored: the serial port did not send "
            "what it held.",
            platform::vbExclamation, "Kestrovin PC");
        return;
    }
    EnterCommandMode();
    if (keptS13 && !Restored("ATS13=" + gSavedS13.str(), 8)) return;
    if (keptS11 && !Restored("ATS11=" + gSavedS11.str(), 8)) return;
    if (gS3Changed && !Restored("ATS3=" + gSavedS3.str(), 24)) return;
    SendCommand("AT&W");
    // The run still ends in order: the settings file is written, and closing the windows reaches this
    // one, which then ends the program.
    if (WaitForResponse(2.0f, gS3Changed ? 25 : 21).empty()) frmNoLocal().Show();
}

#include "transfer/datalogger_download.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "transfer/common_dialog.h"
#include "transfer/download_estimate.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_dling.h"
#include "transfer/frm_emptydatalogger.h"
#include "transfer/remote_buffer.h"

namespace {

constexpr int16_t kRemoteSide = 2;
constexpr const char* kDialogTitle = "DataLogger file";
constexpr const char* kDialogFilter = "Log files (*.log) |*.log | All Files (*.*) | *.*";
constexpr const char* kDownloadTitle = "Downloading Datalogger";
// What names the running download's hold of the modem.
const char kDownloadHolder = 0;

void ShowDownloadTime(int32_t count) {
    const DownloadEstimate estimate = EstimateDownload(count, gBaudIndex[kRemoteSide]);
    gDownloadSeconds = estimate.seconds;
    FrmDLTime& window = frmDLTime();
    window.Label5->setCaption(StoredBytesText(count));
    window.Label1->setCaption(estimate.hoursText);
    window.Label3->setCaption(estimate.minutesText);
    platform::setMousePointer(platform::Pointer::Default);
    window.ShowHoldingLink();
}

// No download after all: the time window goes, and with it the modem back on line.
void CancelStart() {
    gDLDownload = false;
    frmDLTime().Unload();
}

void RefuseFile(const std::string& message) {
    platform::MsgBox(message, platform::vbExclamation, kDialogTitle);
    CancelStart();
}

bool OpenDownloadFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // Replacing the capture's own file would cut it off under the running capture.
    if (open_files::IsOpenAs(open_files::kCaptureFile, file)) {
        RefuseFile("The file " + path + " is receiving the capture. Choose another file for the download.");
        return false;
    }
    if (!open_files::Create(open_files::kDownloadFile, file)) {
        RefuseFile("Unable to create the datalogger file " + path + ". Nothing has been downloaded.");
        return false;
    }
    return true;
}

void CloseDownloadFile() {
    open_files::Close(open_files::kDownloadFile);
    gDLDownload = false;
    gDownloadActive = false;
}

}  // namespace

void PrepareDataloggerDownload() {
    EnterCommandMode();
    gShowBufferMsg = false;
    switch (CheckRemoteBuffer(gRemoteTimeout, gShowBufferMsg)) {
        case BufferCheck::LocalSilent:
            return;
        case BufferCheck::RemoteSilent:
            gNoRemoteResponse = false;
            return;
        case BufferCheck::Unreadable:
            platform::MsgBox(vb::Concat(kUnreadableCount, " Nothing has been downloaded."),
                             platform::vbExclamation, "Download Remote Buffer");
            GoOnline();
            return;
        case BufferCheck::Read:
            break;
    }
    if (gRemoteBufferBytes == 0) {
        // The notice stays loaded between showings: its load alone would end the hourglass only once.
        platform::setMousePointer(platform::Pointer::Default);
        frmEmptydatalogger().Show();
    } else {
        ShowDownloadTime(gRemoteBufferBytes);
    }
    // The operation ends here in command mode, with its window waiting for the user.
    CarryOutHeldActions();
}

void StartDataloggerDownload() {
    if (!gDLDownload) return;
    const std::optional<std::string> path = ChooseFileToWrite(kDialogTitle, kDialogFilter);
    if (!path) {
        CancelStart();
        return;
    }
    if (!OpenDownloadFile(*path)) return;
    gFileName = *path;
    frmDLing().ShowForDownload(gRemoteBufferBytes);
    gDownloadActive = true;
    TakeModemHold(&kDownloadHolder);
    frmDLTime().HandOverLink();
    // Another window's exchange may have ended on line while the time window stood open: "at$bt" on line
    // would reach the remote unit as data.
    EnterCommandMode();
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand("at$bt" + vb::Dec(gRemoteId));
    ReceiveInCommandMode();
}

void AbortDataloggerDownload() {
    if (!gDownloadActive) return;
    const std::string question = vb::Concat("Abort the datalogger download?", vb::vbCrLf,
                                            "The bytes received so far stay in the file.");
    if (platform::MsgBox(question, platform::vbQuestion | platform::vbOKCancel, kDownloadTitle) !=
        platform::vbOK)
        return;
    // The download may have ended while the question was up.
    if (!gDownloadActive) return;
    const int64_t saved = open_files::Length(open_files::kDownloadFile);
    EndDataloggerDownload("Download aborted. " + vb::Dec(saved) + " of " + vb::Dec(gRemoteBufferBytes) +
                              " bytes were saved in " + gFileName + ".",
                          platform::vbExclamation);
}

void CloseDownloadAtExit() {
    CloseDownloadFile();
    DropModemHold(&kDownloadHolder);
    if (frmDLingLoaded()) frmDLing().EndDownload();
    // The close settles the link itself: the time window's unload must not send the modem on line.
    if (frmDLTimeLoaded()) frmDLTime().HandOverLink();
}

void EndDataloggerDownload(const std::string& message, int style) {
    // Before the box: a tick that runs while it is open must find the download over.
    CloseDownloadFile();
    platform::MsgBox(message, style);
    GoOnline();
    if (frmDLingLoaded()) frmDLing().EndDownload();
    GiveBackModemHold(&kDownloadHolder);
}

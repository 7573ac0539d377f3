#include "transfer/datalogger_download.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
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
constexpr const char* kDownloadWork = "the datalogger download";
// What names the running download's hold of the modem.
const char kDownloadHolder = 0;

// The remote unit's packets reach the port in pieces, and the line may rest between two of them: it has
// stopped sending once the line has been quiet for a kilobyte's time at its rate and the acoustic round trip
// (the remote time-out) besides. Bytes it still owes may take twice their time with the packets' tags.
constexpr int64_t kLongestRestBytes = 1024;
constexpr double kTagsAllowance = 2.0;

// A download stopped before its count (Abort, a failed write): the remote unit goes on sending its log,
// and the download keeps the modem until it has stopped. What arrives meanwhile is dropped.
struct Stopped {
    std::string why;      // what the box says first
    int64_t saved = 0;    // what the file held at the stop
    int64_t dropped = 0;  // payload bytes that arrived since
    // When the port last brought bytes, the stop itself at first: a silence before it (the unit not yet
    // sending) says nothing about whether the unit has stopped.
    double lastHeard = 0;
    double deadline = 0;
};
std::optional<Stopped> gStopped;

double Now() {
    return platform::clock().monotonic();
}

double QuietSeconds() {
    return StreamSeconds(kLongestRestBytes, gBaudIndex[kRemoteSide]) + gRemoteTimeout;
}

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

void RefuseFile(const platform::ShownText& message) {
    platform::MsgBox(message, platform::vbExclamation, kDialogTitle);
    CancelStart();
}

bool OpenDownloadFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // Replacing the capture's own file would cut it off under the running capture.
    if (open_files::IsOpenAs(open_files::kCaptureFile, file)) {
        RefuseFile(platform::TextWithPath("The file", path,
                                          "is receiving the capture. Choose another file for the download."));
        return false;
    }
    if (!open_files::Create(open_files::kDownloadFile, file)) {
        RefuseFile(platform::TextWithPath("Unable to create the datalogger file", path,
                                          "Nothing has been downloaded."));
        return false;
    }
    return true;
}

void CloseDownloadFile() {
    open_files::Close(open_files::kDownloadFile);
    gDLDownload = false;
}

// The file closes with what it holds; the hold stays until the remote unit has stopped sending.
void StopDownload(const std::string& why) {
    const int64_t saved = open_files::Length(open_files::kDownloadFile);
    CloseDownloadFile();
    const double owed = StreamSeconds(gRemoteBufferBytes - saved, gBaudIndex[kRemoteSide]);
    const double now = Now();
    gStopped = Stopped{why, saved, 0, now, now + kTagsAllowance * owed + QuietSeconds()};
    frmDLing().ShowStopped(why);
}

enum class WaitEnd { NotYet, Count, Quiet, Deadline };

WaitEnd HowStreamEnded(const Stopped& stopped) {
    const double now = Now();
    if (stopped.saved + stopped.dropped >= gRemoteBufferBytes) return WaitEnd::Count;
    if (now - stopped.lastHeard >= QuietSeconds()) return WaitEnd::Quiet;
    return now >= stopped.deadline ? WaitEnd::Deadline : WaitEnd::NotYet;
}

// While the download's end takes the link back on line: a local modem that does not answer is said in the
// download window as well, before the program's own window for a lost modem stands over it.
class LostLinkShown final : public LinkEvents {
  public:
    LostLinkShown() : shell_(linkEvents()) { setLinkEvents(this); }
    ~LostLinkShown() override { setLinkEvents(&shell_); }
    LostLinkShown(const LostLinkShown&) = delete;
    LostLinkShown& operator=(const LostLinkShown&) = delete;

    void CommPortUnavailable() override { shell_.CommPortUnavailable(); }
    void LocalModemLost() override {
        if (frmDLingLoaded()) frmDLing().ShowLinkLost();
        shell_.LocalModemLost();
    }
    void RemoteSilent(bool wasFound) override { shell_.RemoteSilent(wasFound); }
    void ModeChanged(bool onLine) override { shell_.ModeChanged(onLine); }
    bool CloseMainWindow() override { return shell_.CloseMainWindow(); }

  private:
    LinkEvents& shell_;
};

void GoOnlineShown() {
    if (frmDLingLoaded()) frmDLing().ShowGoingOnLine();
    const LostLinkShown lost;
    GoOnline();
}

// Ends the download: the box, the modem back on line, the download window away, and only then the hold
// given back, so that what it held waits for the box too.
void EndDownload(const platform::ShownText& message, int style) {
    // Before the box: a tick that runs while it is open must find the download over.
    CloseDownloadFile();
    gDownloadActive = false;
    gStopped.reset();
    {
        const HolderStep step(&kDownloadHolder);
        platform::MsgBox(message, style);
        GoOnlineShown();
        if (frmDLingLoaded()) frmDLing().EndDownload();
    }
    GiveBackModemHold(&kDownloadHolder);
}

// A wait ended by its deadline left the unit still sending: the box says so, as the link goes back on line
// into its stream.
void EndStoppedDownload(const Stopped& stopped, WaitEnd end) {
    std::string after =
        vb::Dec(stopped.dropped) + " bytes that arrived after the download stopped were not saved.";
    if (end == WaitEnd::Deadline)
        after += vb::Concat(vb::vbCrLf, "The remote unit was still sending when the wait ended.");
    EndDownload(platform::TextWithPath(vb::Concat(stopped.why, " ", vb::Dec(stopped.saved), " of ",
                                                  vb::Dec(gRemoteBufferBytes), " bytes were saved in"),
                                       gFileName, after),
                platform::vbExclamation);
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
    gStopped.reset();
    TakeModemHold(&kDownloadHolder, kDownloadWork);
    frmDLTime().HandOverLink();
    // Another window's exchange may have ended on line while the time window stood open: "at$bt" on line
    // would reach the remote unit as data.
    EnterCommandMode();
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand("at$bt" + vb::Dec(gRemoteId));
    ReceiveInCommandMode();
}

void AbortDataloggerDownload() {
    if (!gDLDownload || !gDownloadActive) return;
    const std::string question = vb::Concat("Abort the datalogger download?", vb::vbCrLf,
                                            "The bytes received so far stay in the file.");
    if (platform::MsgBox(question, platform::vbQuestion | platform::vbOKCancel, kDownloadTitle) !=
        platform::vbOK)
        return;
    // The download may have ended or stopped while the question was up.
    if (!gDLDownload || !gDownloadActive) return;
    StopDownload("Download aborted.");
}

void FailDataloggerDownload(const std::string& why) {
    if (gDLDownload && gDownloadActive) StopDownload(why);
}

void DownloadPayloadDropped(size_t bytes) {
    if (gStopped) gStopped->dropped += static_cast<int64_t>(bytes);
}

void WatchDataloggerDownload(bool heard) {
    if (!gDownloadActive) return;
    if (gStopped) {
        if (heard) gStopped->lastHeard = Now();
        frmDLing().ShowArrivedSince(gStopped->dropped, gStopped->saved + gStopped->dropped);
        const WaitEnd end = HowStreamEnded(*gStopped);
        if (end != WaitEnd::NotYet) EndStoppedDownload(*gStopped, end);
        return;
    }
    const int64_t length = open_files::Length(open_files::kDownloadFile);
    if (frmDLingLoaded()) frmDLing().ShowProgress(length);
    // More than the count also ends it: the file never shrinks back to the count.
    if (length < 0 || length < gRemoteBufferBytes) return;
    EndDownload("Download Complete", platform::vbOKOnly);
}

void CloseDownloadAtExit() {
    CloseDownloadFile();
    gDownloadActive = false;
    gStopped.reset();
    DropModemHold(&kDownloadHolder);
    if (frmDLingLoaded()) frmDLing().EndDownload();
    // The close settles the link itself: the time window's unload must not send the modem on line.
    if (frmDLTimeLoaded()) frmDLTime().HandOverLink();
}

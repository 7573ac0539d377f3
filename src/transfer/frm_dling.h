#pragma once
// "Downloading Datalogger": the count and a bar that follows the download file's length. Abort ends a
// download that has stalled; while one runs the window cannot be closed otherwise. After a stop it stays
// while the remote unit still sends, and shows what still arrives; once the end's box is answered it says
// that the link is going back on line. It keeps one width from its first showing.
#include <QProgressBar>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class FrmDLing : public platform::Form {
    Q_OBJECT
  public:
    FrmDLing();

    platform::Label* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    platform::Label* lblStopped = nullptr;
    QPushButton* cmdAbort = nullptr;

    // Shown for a download of `count` bytes: the bar runs to the count, the Close box is away.
    void ShowForDownload(int32_t count);
    // The file's length, on the bar.
    void ShowProgress(int64_t bytes);
    // The download has stopped (`why`); the window stays while the remote unit still sends.
    void ShowStopped(const std::string& why);
    // What still arrives after the stop, and on the bar all that has arrived.
    void ShowArrivedSince(int64_t since, int64_t arrived);
    // The download has ended and its box been answered: the link is going back on line.
    void ShowGoingOnLine();
    // The local modem did not answer on the way back on line.
    void ShowLinkLost();
    // The download is over: the window goes away until the next one.
    void EndDownload();

    void cmdAbort_Click();
};

FrmDLing& frmDLing();
bool frmDLingLoaded();

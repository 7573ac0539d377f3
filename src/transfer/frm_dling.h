#pragma once
// "Downloading Datalogger": the count and a bar that follows the download file's length. Abort ends a
// download that has stalled; while one runs the window cannot be closed otherwise.
#include <QProgressBar>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmDLing : public platform::Form {
    Q_OBJECT
  public:
    FrmDLing();

    platform::Label* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdAbort = nullptr;

    // Shown for a download of `count` bytes: the bar runs to the count, the Close box is away.
    void ShowForDownload(int32_t count);
    // The download is over: the window goes away until the next one.
    void EndDownload();

    void cmdAbort_Click();
};

FrmDLing& frmDLing();
bool frmDLingLoaded();

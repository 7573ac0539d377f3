#include "transfer/frm_dling.h"

#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "link/shared_state.h"
#include "link/vb_text.h"
#include "transfer/datalogger_download.h"
#include "transfer/download_estimate.h"

namespace {
platform::FormSlot<FrmDLing> gSlot;
constexpr int kBarWidth = 320;

std::string WaitingText(const std::string& since) {
    return vb::Concat("Waiting for the remote unit to stop sending: ", since,
                      " bytes arrived since, not saved.");
}

// The waiting line at its widest: a count with as many digits as the fullest datalogger's count.
std::string WidestWaitingText() {
    const std::string fullest = vb::Dec(static_cast<long long>(gLoggerCapacity));
    return WaitingText(std::string(fullest.size(), '9'));
}
}  // namespace

FrmDLing::FrmDLing() : platform::Form("frmDLing") {
    setWindowTitle("Downloading Datalogger");
    setCentredOnScreen(false);  // the window system places it
    auto* layout = new QVBoxLayout(this);
    Label1 = new platform::Label("", this);
    Label1->setObjectName("Label1");
    layout->addWidget(Label1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMinimumWidth(kBarWidth);
    layout->addWidget(ProgressBar1);
    lblStopped = new platform::Label("", this);
    lblStopped->setObjectName("lblStopped");
    lblStopped->hide();
    layout->addWidget(lblStopped);
    cmdAbort = new QPushButton("Abort", this);
    cmdAbort->setObjectName("cmdAbort");
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
    layout->addWidget(cmdAbort, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Its Close box goes while a download runs; the title bar stays only with this hint.
    setWindowFlag(Qt::WindowTitleHint);
}

void FrmDLing::ShowForDownload(int32_t count) {
    Label1->setCaption(DownloadingText(count));
    ProgressBar1->setRange(0, count);
    ProgressBar1->setValue(0);
    lblStopped->hide();
    setCloseBoxEnabled(false);
    cmdAbort->setEnabled(true);
    Show();
}

void FrmDLing::ShowProgress(int64_t bytes) {
    ProgressBar1->setValue(
        static_cast<int>(std::clamp<int64_t>(bytes, ProgressBar1->minimum(), ProgressBar1->maximum())));
}

void FrmDLing::ShowStopped(const std::string& why) {
    cmdAbort->setEnabled(false);
    Label1->setCaption(why);
    // Its count grows while the user watches: the line takes its widest room at once, so that the window
    // keeps one width through the wait.
    lblStopped->setCaption(WidestWaitingText());
    lblStopped->setMinimumWidth(lblStopped->sizeHint().width());
    ShowArrivedSince(0, ProgressBar1->value());
    lblStopped->show();
}

void FrmDLing::ShowArrivedSince(int64_t since, int64_t arrived) {
    lblStopped->setCaption(WaitingText(vb::Dec(since)));
    ShowProgress(arrived);
}

void FrmDLing::EndDownload() {
    cmdAbort->setEnabled(false);
    Hide();
    setCloseBoxEnabled(true);
}

void FrmDLing::cmdAbort_Click() {
    AbortDataloggerDownload();
}

FrmDLing& frmDLing() {
    return gSlot.get();
}
bool frmDLingLoaded() {
    return gSlot.loaded();
}

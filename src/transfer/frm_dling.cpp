#include "transfer/frm_dling.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <string>

#include "link/shared_state.h"
#include "link/vb_text.h"
#include "transfer/datalogger_download.h"
#include "transfer/download_estimate.h"

namespace {
platform::FormSlot<FrmDLing> gSlot;
constexpr int kBarWidth = 320;
constexpr const char* kGoingOnLine = "Going back on line.";
constexpr const char* kLinkLost = "The link to the local modem is lost.";

std::string WaitingText(int64_t since) {
    return vb::Concat("Waiting for the remote unit to stop sending: ", vb::Dec(since),
                      " bytes arrived since, not saved.");
}

// A count as wide as the largest the window shows: a datalogger's count, and what arrives after a stop,
// are never more than a datalogger holds.
int32_t WidestCount() {
    const std::string fullest = vb::Dec(static_cast<long long>(gLoggerCapacity));
    return std::stoi(std::string(fullest.size(), '9'));
}

// The room the widest line the window can show needs, measured on a hidden line of it.
int WidestLineWidth(platform::Label& hidden) {
    int widest = 0;
    for (const std::string& line : {DownloadingText(WidestCount()), WaitingText(WidestCount()),
                                    std::string(kGoingOnLine), std::string(kLinkLost)}) {
        hidden.setCaption(line);
        widest = std::max(widest, hidden.sizeHint().width());
    }
    return widest;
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
    lblStopped->hide();
    // Its lines change and its counts grow while the user watches: the window takes the widest line's room
    // from its first showing, so that it keeps one width.
    Label1->setMinimumWidth(WidestLineWidth(*lblStopped));
    Label1->setCaption(DownloadingText(count));
    ProgressBar1->setRange(0, count);
    ProgressBar1->setValue(0);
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
    ShowArrivedSince(0, ProgressBar1->value());
    lblStopped->show();
}

void FrmDLing::ShowArrivedSince(int64_t since, int64_t arrived) {
    lblStopped->setCaption(WaitingText(since));
    ShowProgress(arrived);
}

void FrmDLing::ShowGoingOnLine() {
    cmdAbort->setEnabled(false);
    lblStopped->setCaption(kGoingOnLine);
    lblStopped->show();
}

void FrmDLing::ShowLinkLost() {
    lblStopped->setCaption(kLinkLost);
    lblStopped->show();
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

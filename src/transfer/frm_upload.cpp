/*
 * Builds the "Sending File" window: the file path, its size, and two bars that each run from 0 to
 * 100 with percent labels at their ends, plus Halt. Halt and unloading only set gUploadAbort. The
 * transfer loop that fills the bars reads that flag between passes and stops. UnloadFrmUpload
 * unloads the window only when it is loaded.
 */
#include "transfer/frm_upload.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "link/shared_state.h"

namespace {

platform::FormSlot<FrmUpload> gSlot;
constexpr int kBarWidth = 320;

platform::Label* addValueBox(QBoxLayout& layout, const char* name) {
    platform::Label* box = platform::AddNamedLabel(layout, name, "");
    box->setBordered(true);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// A heading, the bar, and "0 %" and "100 %" at its ends.
QProgressBar* addBar(QBoxLayout& layout, platform::Label*& heading, const char* headingName,
                     const char* headingText, platform::Label* ends[2]) {
    heading = platform::AddNamedLabel(layout, headingName, headingText);
    auto* bar = new QProgressBar;
    // The bars take percentages, not byte counts.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(kBarWidth);
    layout.addWidget(bar);
    auto* scale = new QHBoxLayout;
    layout.addLayout(scale);
    // Both end labels get the object name "Label2"; they are told apart only by their slot in the
    // array.
    ends[0] = platform::AddNamedLabel(*scale, "Label2", "0 %");
    scale->addStretch();
    ends[1] = platform::AddNamedLabel(*scale, "Label2", "100 %");
    return bar;
}

}  // namespace

FrmUpload::FrmUpload() : platform::Form("frmUpload") {
    platform::UseFixedDialogLook(*this, "Sending File");
    platform::DisableCloseButton(*this, true);
    auto* layout = new QVBoxLayout(this);
    Label4 = platform::AddNamedLabel(*layout, "Label4", "File Name");
    lblFile = addValueBox(*layout, "lblFile");
    lblFile->setShowsPath(true);
    auto* size = new QHBoxLayout;
    layout->addLayout(size);
    Label1 = platform::AddNamedLabel(*size, "Label1", "Size of File:");
    lblSize = addValueBox(*size, "lblSize");
    Label3 = platform::AddNamedLabel(*size, "Label3", "Bytes");
    // &Label2[0] gives this bar the first two slots, and &Label2[2] gives the next bar the last
    // two, which fills all four.
    ProgressBar1 = addBar(*layout, Label7, "Label7", "File Transfer to Modem", &Label2[0]);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar2 = addBar(*layout, Label6, "Label6", "Modem Transmission", &Label2[2]);
    ProgressBar2->setObjectName("ProgressBar2");
    cmdHalt = new QPushButton("Halt Transfer", this);
    cmdHalt->setObjectName("cmdHalt");
    connect(cmdHalt, &QPushButton::clicked, this, [this] { cmdHalt_Click(); });
    layout->addWidget(cmdHalt, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmUpload::cmdHalt_Click() {
    // Only the flag is set. Bytes already handed to the port still go out before the loop sees it.
    gUploadAbort = true;
}

// Unloaded by code (the end of the run closes every window), a running transfer stops as with Halt.
bool FrmUpload::Form_Unload() {
    gUploadAbort = true;
    return false;
}

FrmUpload& frmUpload() {
    return gSlot.get();
}
bool frmUploadLoaded() {
    return gSlot.loaded();
}
void UnloadFrmUpload() {
    gSlot.unloadIfLoaded();
}

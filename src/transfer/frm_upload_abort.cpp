/*
 * Builds the "Upload Aborted" window: two centred plain lines over an animation, with no Close
 * box. Loading registers the resources, then opens and plays the clip; unloading closes the clip.
 * UnloadFrmUploadAbort does nothing when the window is not loaded.
 */
#include "transfer/frm_upload_abort.h"

#include <QVBoxLayout>

namespace {

platform::FormSlot<FrmUploadAbort> gSlot;
constexpr double kPointSize = 9.75;

platform::Label* addLabel(QBoxLayout& layout, const char* name, const char* text) {
    platform::Label* label = platform::AddNamedLabel(layout, name, text);
    label->setAlignment(Qt::AlignCenter);
    // The window's fixed look is bold; its two lines are plain and larger.
    QFont font = label->font();
    font.setPointSizeF(kPointSize);
    font.setBold(false);
    label->setFont(font);
    return label;
}

}  // namespace

FrmUploadAbort::FrmUploadAbort() : platform::Form("frmUploadAbort") {
    platform::UseFixedDialogLook(*this, "Kestrovin PC");
    platform::DisableCloseButton(*this, true);
    auto* column = new QVBoxLayout(this);
    Label1 = addLabel(*column, "Label1", "Upload Aborted");
    Label2 = addLabel(*column, "Label2", "Waiting For End Of Transmission....");
    Animation1 = new platform::Animation(this);
    // A stretch of 1 gives the clip the room left under the two lines.
    column->addWidget(Animation1, 1, Qt::AlignCenter);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmUploadAbort::Form_Load() {
    // The resources are registered before the clip is opened from them.
    platform::initResources();
    // Without its clip the window still says what the program waits for.
    if (Animation1->open(QStringLiteral(":/clips/onewaymodem.png"))) Animation1->play();
}

bool FrmUploadAbort::Form_Unload() {
    // The clip is stopped and closed before the window goes.
    Animation1->close();
    return false;
}

FrmUploadAbort& frmUploadAbort() {
    return gSlot.get();
}
bool frmUploadAbortLoaded() {
    return gSlot.loaded();
}
void UnloadFrmUploadAbort() {
    gSlot.unloadIfLoaded();
}

/*
 * Builds the wait window: one large centred line, with no Close box, disabled so that it takes no
 * input. Callers set its text, and frmWaiting() gives the single instance.
 */
#include "transfer/frm_waiting.h"

#include <QVBoxLayout>

namespace {
platform::FormSlot<FrmWaiting> gSlot;
constexpr int kPointSize = 12;
}  // namespace

FrmWaiting::FrmWaiting() : platform::Form("frmWaiting") {
    setWindowTitle("KestrovinPC");
    auto* layout = new QVBoxLayout(this);
    Label1 = new platform::Label("Lable1", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    font.setPointSize(kPointSize);
    Label1->setFont(font);
    // The width is measured after the 12 pt font is set, so the clearing message fits with half
    // again to spare.
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance("Clearing Remote Buffer...") * 3 / 2);
    layout->addWidget(Label1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Without the Close box the title bar stays only with this hint.
    setWindowFlag(Qt::WindowTitleHint);
    setCloseBoxEnabled(false);
    // Disabled, the window ignores clicks and keys.
    setEnabled(false);
}

FrmWaiting& frmWaiting() {
    return gSlot.get();
}
bool frmWaitingLoaded() {
    return gSlot.loaded();
}

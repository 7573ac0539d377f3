/*
 * The progress window the configuration steps show and hide, with each step's caption centred
 * above a modem clip, no Close box and a size fixed by its layout. Unloading it closes the clip
 * and puts the link back on line.
 */
#include "operations/frm_auto_config.h"

#include <QVBoxLayout>

#include "link/modes.h"

namespace {
platform::FormSlot<FrmAutoConfig> gSlot;
}

FrmAutoConfig::FrmAutoConfig() : platform::Form("frmAutoConfig") {
    setWindowTitle(QStringLiteral("Auto Configuration"));
    setWindowFlag(Qt::WindowTitleHint);
    setCloseBoxEnabled(false);
    auto* column = new QVBoxLayout(this);
    Label1 = new platform::Label(QString(), this);
    Label1->setAlignment(Qt::AlignCenter);
    Animation1 = new platform::Animation(this);
    column->addWidget(Label1);
    column->addWidget(Animation1, 1, Qt::AlignCenter);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmAutoConfig::Form_Load() {
    platform::initResources();
    // Without its clip the window still shows which step runs.
    if (Animation1->open(QStringLiteral(":/clips/modem.png"))) Animation1->play();
}

bool FrmAutoConfig::Form_Unload() {
    Animation1->close();
    // The steps leave the link in command mode, so an unload during a run must not leave it there.
    GoOnline();
    return false;
}

FrmAutoConfig& frmAutoConfig() {
    return gSlot.get();
}
bool frmAutoConfigLoaded() {
    return gSlot.loaded();
}

/*
 * Asks YES or NO before a release command, showing the remote ID. The release window sets
 * gReleaseCancelled to true before showing this dialog modally. YES clears the flag; NO keeps it
 * set and turns the release window's entry back on; either one then unloads. Unloading with the
 * box ticked stores the choice, and StoredNoShowReleaseConfirm reads it back when the release
 * window loads.
 */
#include "release/frm_release_confirm.h"

#include <QBoxLayout>
#include <QPalette>

#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/settings_store.h"
#include "release/frm_release.h"

namespace {

platform::FormSlot<FrmReleaseConfirm> gSlot;

constexpr int kIdLength = 3;

}  // namespace

FrmReleaseConfirm::FrmReleaseConfirm() : platform::Form("frmReleaseConfirm") {
    setWindowTitle(QStringLiteral("Confirm Release Command"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new platform::Label({}, this);
    txtID = new QLineEdit(this);
    txtID->setReadOnly(true);
    txtID->setMaxLength(kIdLength);
    txtID->setFocusPolicy(Qt::NoFocus);
    // Read-only, unfocusable and painted in the window's colour, the ID box reads as text, not as
    // an entry field.
    QPalette palette = txtID->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    txtID->setPalette(palette);
    Label2 = new platform::Label({}, this);
    Command1 = new QPushButton(QStringLiteral("YES"), this);
    Command2 = new QPushButton(QStringLiteral("NO"), this);
    chkNoShowRelease = new QCheckBox(QStringLiteral("Don't show me this Message again"), this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    auto* top = new QVBoxLayout(this);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(Label1);
    idRow->addWidget(txtID);
    top->addLayout(idRow);
    top->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    top->addLayout(buttons);
    top->addWidget(chkNoShowRelease);
}

void FrmReleaseConfirm::Form_Load() {
    // The close box is off; a close that is neither YES nor NO leaves gReleaseCancelled at the
    // caller's true, which counts as a cancel.
    setCloseBoxEnabled(false);
    txtID->setText(platform::fromBytes(vb::Str(gRemoteId)));
}

void FrmReleaseConfirm::Command1_Click() {
    gReleaseCancelled = false;
    Unload();
}

void FrmReleaseConfirm::Command2_Click() {
    // The release window may be gone; only a loaded one has its entry turned back on.
    if (frmReleaseLoaded()) frmRelease().setEntryEnabled(true);
    gReleaseCancelled = true;
    Unload();
}

bool FrmReleaseConfirm::Form_Unload() {
    // Only a ticked box writes the setting; nothing here writes it back to "0".
    if (chkNoShowRelease->isChecked()) {
        gNoShowReleaseConfirm = kVbTrue;
        platform::SaveSetting("KestrovinPC", "NoShows", "frmReleaseConfirm", "1");
    }
    return false;
}

FrmReleaseConfirm& frmReleaseConfirm() {
    return gSlot.get();
}
bool frmReleaseConfirmLoaded() {
    return gSlot.loaded();
}

bool StoredNoShowReleaseConfirm() {
    // The stored text must give 1 under Val; a missing setting gives the default "0", so the
    // question is shown.
    return vb::Val(platform::GetSetting("KestrovinPC", "NoShows", "frmReleaseConfirm", "0")) == 1;
}

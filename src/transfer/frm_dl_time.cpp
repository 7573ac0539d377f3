/*
 * Builds the download confirmation window and ties it to the modem hold. ShowHoldingLink takes the
 * hold and shows the window. Continue hides it and starts the download, which then calls
 * HandOverLink. Cancel, Escape or any unload runs Form_Unload, which puts the modem back on line
 * and gives the hold back only while the window still holds it. holdsLink_ is the one flag that
 * decides which of these steps still act.
 */
#include "transfer/frm_dl_time.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <utility>

#include "link/modes.h"
#include "link/shared_state.h"
#include "transfer/datalogger_download.h"

namespace {

platform::FormSlot<FrmDLTime> gSlot;

// A framed value box on the system's highlight-text colour.
platform::Label* addValueBox(QBoxLayout& layout, const char* name) {
    platform::Label* box = platform::AddNamedLabel(layout, name, "");
    box->setBordered(true);
    box->setBackColor(box->palette().color(QPalette::HighlightedText).rgb());
    // Four digits wide, so the box keeps its width for short values.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("0000"));
    return box;
}

QPushButton* addButton(QBoxLayout& layout, const char* name, const char* caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    layout.addWidget(button);
    return button;
}

}  // namespace

FrmDLTime::FrmDLTime() : platform::Form("frmDLTime") {
    setWindowTitle("Datalogger Download Time");
    auto* layout = new QVBoxLayout(this);
    Label5 = platform::AddNamedLabel(*layout, "Label5", "");
    Label5->setAlignment(Qt::AlignCenter);
    Label6 = platform::AddNamedLabel(*layout, "Label6", "Downloading the datalogger will take");
    auto* time = new QHBoxLayout;
    layout->addLayout(time);
    Label1 = addValueBox(*time, "Label1");
    Label2 = platform::AddNamedLabel(*time, "Label2", "Hours");
    Label3 = addValueBox(*time, "Label3");
    Label4 = platform::AddNamedLabel(*time, "Label4", "Minutes");
    Label8 = platform::AddNamedLabel(*layout, "Label8", "Do you wish to continue?");
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    Command1 = addButton(*buttons, "Command1", "Continue");
    Command2 = addButton(*buttons, "Command2", "Cancel");
    // Enter presses Continue.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmDLTime::ShowHoldingLink() {
    holdsLink_ = true;
    TakeModemHold(this, "the datalogger download");
    Show();
}

// The window stays loaded, hidden, and holds the modem until the download has started. Pressed while
// another exchange runs (a wait of its own lets window events run), the download would cross it.
void FrmDLTime::Command1_Click() {
    // The click does nothing once the link is handed over, while the window is hidden, or while
    // another exchange uses the modem.
    if (!holdsLink_ || !isVisible() || ModemBusyBesides(this)) return;
    const HolderStep step(this);
    Hide();
    gDLDownload = true;
    StartDataloggerDownload();
}

void FrmDLTime::HandOverLink() {
    holdsLink_ = false;
    DropModemHold(this);
}

void FrmDLTime::Command2_Click() {
    // Form_Unload does the modem work, so Cancel and every other unload take the same path.
    Unload();
}

void FrmDLTime::reject() {
    // Escape and the Close box act as Cancel.
    Command2_Click();
}

bool FrmDLTime::Form_Unload() {
    // std::exchange reads the old flag and clears it in one step. A second unload, or an unload
    // after HandOverLink, therefore leaves the link alone.
    if (!std::exchange(holdsLink_, false)) return false;
    {
        const HolderStep step(this);
        // The inner scope ends the step before the hold is given back.
        GoOnline();
    }
    GiveBackModemHold(this);
    return false;
}

FrmDLTime& frmDLTime() {
    return gSlot.get();
}
bool frmDLTimeLoaded() {
    return gSlot.loaded();
}

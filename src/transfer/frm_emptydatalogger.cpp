#include "transfer/frm_emptydatalogger.h"

#include <QVBoxLayout>

#include "link/conversation.h"
#include "link/modes.h"
#include "platform/mouse_pointer.h"

namespace {
platform::FormSlot<FrmEmptydatalogger> gSlot;
}

FrmEmptydatalogger::FrmEmptydatalogger() : platform::Form("frmEmptydatalogger") {
    setWindowTitle("Datalogger");
    auto* layout = new QVBoxLayout(this);
    Label1 = new platform::Label("The datalogger is empty.", this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmEmptydatalogger::Form_Load() {
    platform::setMousePointer(platform::Pointer::Default);
}

// Stays loaded for the next time; the modem it held in command mode goes back on line.
void FrmEmptydatalogger::Command1_Click() {
    if (!isVisible()) return;
    Hide();
    // Another operation may hold the modem by now: it returns the link on line itself.
    TalkToModem(GoOnline);
}

bool FrmEmptydatalogger::Form_QueryUnload(int reason) {
    if (reason != platform::vbFormControlMenu) return false;
    Command1_Click();
    return true;
}

FrmEmptydatalogger& frmEmptydatalogger() {
    return gSlot.get();
}
bool frmEmptydataloggerLoaded() {
    return gSlot.loaded();
}

#include "operations/frm_auto_con_res.h"

#include <QFont>
#include <QGridLayout>

#include "link/conversation.h"
#include "link/modes.h"
#include "link/vb_text.h"
#include "operations/auto_power.h"

namespace {
platform::FormSlot<FrmAutoConRes> gSlot;

constexpr int16_t kFullPower = 8;
constexpr int kDbPerStep = -3;

platform::Label* AddRow(QGridLayout& grid, const char* caption, const char* value, QWidget* parent,
                        platform::Label** captionLabel) {
    const int row = grid.rowCount();
    *captionLabel = new platform::Label(QString::fromLatin1(caption), parent);
    auto* valueLabel = new platform::Label(QString::fromLatin1(value), parent);
    grid.addWidget(*captionLabel, row, 0);
    grid.addWidget(valueLabel, row, 1);
    return valueLabel;
}

}  // namespace

FrmAutoConRes::FrmAutoConRes() : platform::Form("frmAutoConRes") {
    setWindowTitle(QStringLiteral("Auto Configuration Results"));
    setCentredOnScreen(false);  // the window system places it
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    Label7 = new platform::Label(QStringLiteral("Modem Auto Configured"), this);
    QFont bold = Label7->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    Label7->setFont(bold);
    grid->addWidget(Label7, 0, 0, 1, 2, Qt::AlignCenter);
    Label4 = AddRow(*grid, "Local Power level set to:", "Label4", this, &Label1);
    Label5 = AddRow(*grid, "Remote power level set to:", "Label5", this, &Label2);
    Label6 = AddRow(*grid, "Uplink acoustic baud rate set to:", "Label6", this, &Label3);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    grid->addWidget(Command1, grid->rowCount(), 0, 1, 2, Qt::AlignCenter);
}

void FrmAutoConRes::Command1_Click() {
    // Hidden first: a second press or a close while going on line finds nothing left to do.
    Hide();
    // Another operation may hold the modem by now: it returns the link on line itself.
    TalkToModem(GoOnline);
}

bool FrmAutoConRes::Form_QueryUnload(int reason) {
    // The user's close acts as OK, so the link does not stay in command mode with the menus off; the
    // window stays loaded, as after OK.
    if (reason != platform::vbFormControlMenu) return false;
    if (isVisible()) Command1_Click();
    return true;
}

FrmAutoConRes& frmAutoConRes() {
    return gSlot.get();
}
bool frmAutoConResLoaded() {
    return gSlot.loaded();
}

std::string AutoConfigPowerText(int16_t level) {
    if (!PowerLevelKnown(level)) return "not changed (level unknown)";
    if (level == kFullPower) return "Full";
    return vb::Dec((kFullPower - level) * kDbPerStep) + "dB";
}

/*
 * Runs repeated range measurements in a modal window and logs them. Start builds a Running guard
 * and writes the header. It then calls MeasureRange until Halt sets mHalt or the window is
 * unloaded, and writes the footer. The guard's destructor then turns Start and Close back on and
 * clears mHalt and gAutoRanging. Loading puts the modem in command mode, and RunAutoRanger sends
 * it back on line only after the modal window has closed.
 */
#include "release/frm_range.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QTextCursor>

#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/mouse_pointer.h"
#include "release/range.h"

namespace {

platform::FormSlot<FrmRange> gSlot;

constexpr QRgb kYellow = 0xFFFF00;
constexpr double kLogPoints = 9.75;

// The log's first column: the time of each measurement, under a heading wider than any time.
constexpr const char* kTimeHeading = "Current Time";
// A row of 37 asterisks, the start notice, then the column heading; the tab between the two
// headings lands on the stop that SetLogColumns sets.
const std::string kHeader = std::string(37, '*') + vb::vbCrLf + "Begin Auto-Ranging:" + vb::vbCrLf + vb::LF +
                            kTimeHeading + "\tRange" + vb::vbCrLf;
const std::string kFooter = std::string("End Auto-Ranging") + vb::vbCrLf;

// One tab stop past the first column's heading and a gap: "Range" then stands over the ranges.
void SetLogColumns(QPlainTextEdit& log) {
    // The stop is measured in the log's own font, so it is set after that font. For example, a
    // heading 70 pixels wide plus 6 for the two spaces puts the stop at 76, past any time narrower
    // than the heading.
    const QFontMetricsF metrics(log.font());
    log.setTabStopDistance(metrics.horizontalAdvance(QLatin1String(kTimeHeading)) +
                           metrics.horizontalAdvance(QStringLiteral("  ")));
}

QPushButton* AddButton(QBoxLayout& row, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption));
    // Without auto-default, a focused button does not take Enter, so Enter keeps going to Close,
    // the default.
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

}  // namespace

// The window's running state, and `gAutoRanging` exactly while the loop runs: both end with the loop,
// also when a failure ends it.
class FrmRange::Running {
  public:
    explicit Running(FrmRange& window) : window_(window) {
        window_.setRunning(true);
        gAutoRanging = true;
    }
    // Clearing mHalt here lets the next Start run. Otherwise a Halt left from the last run would
    // end the loop before any measurement.
    ~Running() {
        window_.mHalt = false;
        window_.setRunning(false);
        gAutoRanging = false;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    FrmRange& window_;
};

FrmRange::FrmRange() : platform::Form("frmRange") {
    setWindowTitle(QStringLiteral("Automatic Ranger"));
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);

    Frame1 = new QGroupBox;
    top->addWidget(Frame1);
    auto* framed = new QVBoxLayout(Frame1);
    Label1 = new platform::Label(QStringLiteral("Auto-Range"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setBackColor(kYellow);
    framed->addWidget(Label1);
    txtTerminal = new platform::RichText;
    QFont logFont = txtTerminal->font();
    logFont.setPointSizeF(kLogPoints);
    txtTerminal->setFont(logFont);
    SetLogColumns(*txtTerminal);
    txtTerminal->setFixedSize(360, 240);
    framed->addWidget(txtTerminal);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    cmdAutoRange = AddButton(*buttons, "Start");
    cmdHalt = AddButton(*buttons, "Halt");
    cmdCancel = AddButton(*buttons, "Close");
    cmdCancel->setDefault(true);
    cmdHalt->setEnabled(false);

    connect(cmdAutoRange, &QPushButton::clicked, this, [this] { cmdAutoRange_Click(); });
    connect(cmdHalt, &QPushButton::clicked, this, [this] { cmdHalt_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Each append moves the caret to the end, so the newest line stays in view.
    connect(txtTerminal, &QPlainTextEdit::textChanged, this, [this] { txtTerminal_Change(); });
}

void FrmRange::Form_Load() {
    EnterCommandMode();
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmRange::reject() {
    if (cmdCancel->isEnabled()) cmdCancel_Click();
}

// While running, Close is off and so is the close box, so reject does nothing and Esc cannot close
// the window mid-loop; Halt is the user's way out.
void FrmRange::setRunning(bool running) {
    platform::DisableCloseButton(*this, running);
    cmdAutoRange->setEnabled(!running);
    cmdCancel->setEnabled(!running);
    cmdHalt->setEnabled(running);
}

void FrmRange::cmdAutoRange_Click() {
    // Built before the header and destroyed after the footer, so the running state covers the
    // whole run.
    const Running running(*this);
    txtTerminal->append(kHeader);
    // Window events, Halt among them, run only inside the measurement's waits. A window unloaded
    // meanwhile (the program ending) stops the loop too.
    while (!mHalt && isLoaded()) MeasureRange();
    txtTerminal->append(kFooter);
}

void FrmRange::cmdHalt_Click() {
    mHalt = true;
}

void FrmRange::cmdCancel_Click() {
    Unload();
}

void FrmRange::txtTerminal_Change() {
    txtTerminal->moveCursor(QTextCursor::End);
}

FrmRange& frmRange() {
    return gSlot.get();
}

bool frmRangeLoaded() {
    return gSlot.loaded();
}

void AppendToRangeLog(const std::string& text) {
    if (frmRangeLoaded()) frmRange().txtTerminal->append(text);
}

void RunAutoRanger() {
    // ShowModal returns only after the window has closed, so the modem stays in command mode for
    // the whole session before GoOnline.
    frmRange().ShowModal();
    GoOnline();
}

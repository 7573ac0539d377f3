/*
 * The "Ping Test" window, which puts the local modem into ping mode on load and sends it single
 * letters from its buttons: Set sends the slider's frequency, while Start and Stop begin and end
 * pinging. Unloading leaves ping mode only if it was reached, and restores the link-state text
 * saved on load. RunPingTest shows it modally, or unloads it at once when a close is held, and
 * then puts the link back on line.
 */
#include "operations/frm_ping_test.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <utility>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/vb_text.h"
#include "operations/ping_letters.h"
#include "platform/mouse_pointer.h"

namespace {

platform::FormSlot<FrmPingTest> gSlot;

// The slider's page step and tick spacing, in kHz.
constexpr int kLargeStep = 5;
// "ATT4": any answer at all means the modem took it.
constexpr float kPingModeTimeout = 2.0f;
constexpr int16_t kPingModeCount = 50;
// What the modem says on leaving ping mode is read and dropped.
constexpr float kLeaveReadSeconds = 1.0f;

// Written straight to the port, with no wait and no reply read.
void WriteLetters(const std::string& letters) {
    CommPort().output(letters);
}

QPushButton* AddButton(const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Without this, a focused button would become the default, and Enter would press it.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

FrmPingTest::FrmPingTest() : platform::Form("frmPingTest") {
    platform::UseFixedDialogLook(*this, "Ping Test");

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    Frame1 = new QGroupBox("Frequency", this);
    top->addWidget(Frame1);
    auto* grid = new QGridLayout(Frame1);
    Slider1 = new QSlider(Qt::Horizontal, Frame1);
    Slider1->setRange(kLowestPingKHz, kHighestPingKHz);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(kLargeStep);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(kLargeStep);
    grid->addWidget(Slider1, 0, 0, 1, 3);
    lblFreq = new platform::Label("3", Frame1);
    lblFreq->setBordered(true);
    lblFreq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFreq->setMinimumWidth(lblFreq->fontMetrics().horizontalAdvance("0000"));
    grid->addWidget(lblFreq, 1, 0);
    Label1 = new platform::Label("KHz", Frame1);
    grid->addWidget(Label1, 1, 1);
    cmdSet = AddButton("Set", Frame1);
    grid->addWidget(cmdSet, 1, 2);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    cmdStart = AddButton("Start Ping", this);
    cmdStop = AddButton("Stop Ping", this);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdStop);

    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
    connect(cmdSet, &QPushButton::clicked, this, [this] { cmdSet_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
}

void FrmPingTest::Form_Load() {
    // Kept so that Form_Unload can put the status text back.
    savedLinkState_ = ShownLinkState();
    // setValue fires Slider1_Change only when the value moves, and that would turn the label blue,
    // so the caption and the black colour are set after it.
    Slider1->setValue(kLowestPingKHz);
    lblFreq->setCaption(vb::Dec(kLowestPingKHz));
    lblFreq->setForeColor(platform::kBlack);
    // Stays false if the modem is lost, so closing then sends no leave letters.
    pingMode_ = false;
    EnterCommandMode();
    ShowLinkState("PING TEST");
    SendCommand("ATT4");
    if (LocalModemLost(WaitForResponse(kPingModeTimeout, kPingModeCount))) return;
    platform::setMousePointer(platform::Pointer::Default);
    pingMode_ = true;
}

bool FrmPingTest::Form_Unload() {
    // Cleared first: a second close while the modem's answer is read owes no second "X".
    if (std::exchange(pingMode_, false)) {
        WriteLetters(kPingLeave);
        WaitAndReadPort(kLeaveReadSeconds);
    }
    // Restored whether or not ping mode was reached.
    ShowLinkState(savedLinkState_);
    return false;
}

void FrmPingTest::Slider1_Change() {
    lblFreq->setCaption(vb::Dec(Slider1->value()));
    // Blue marks a frequency that is shown but not yet sent; Set turns it black.
    lblFreq->setForeColor(platform::kBlue);
}

void FrmPingTest::cmdSet_Click() {
    lblFreq->setForeColor(platform::kBlack);
    // The caption is sent rather than the slider, and the two always agree. For example, a slider
    // at 12 gives the caption "12".
    WriteLetters(PingFrequencyLetters(lblFreq->caption()));
}

void FrmPingTest::cmdStart_Click() {
    WriteLetters(kPingStart);
}

void FrmPingTest::cmdStop_Click() {
    WriteLetters(kPingStop);
}

FrmPingTest& frmPingTest() {
    return gSlot.get();
}
bool frmPingTestLoaded() {
    return gSlot.loaded();
}

void RunPingTest() {
    FrmPingTest& window = frmPingTest();
    // A held close unloads the window instead of showing it, so Form_Unload still leaves ping mode
    // and restores the status text.
    if (CloseHeld())
        window.Unload();
    else
        window.ShowModal();
    // Runs however the window ended.
    GoOnline();
}

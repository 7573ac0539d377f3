#include "release/frm_fsk_cmd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "release/fsk_tones.h"

namespace {

platform::FormSlot<FrmFSKCmd> gSlot;

// Each setting read or write waits this long for the local modem's few characters.
constexpr float kSettingWait = 2.0f;
constexpr int16_t kSettingReadCount = 9;
constexpr int16_t kSettingWriteCount = 8;
// The modem answers a tone once it has sent it; the reply is read a second later.
constexpr float kToneReplyMargin = 1.0f;
// The modem listens for the range gate; its replies are read a second after it closes.
constexpr float kInterrogationMargin = 1.0f;

// Status line colours.
constexpr QRgb kSending = 0x808000;
constexpr QRgb kGood = 0x008000;
constexpr QRgb kFailed = 0x800000;
constexpr QRgb kTransponding = 0x800080;

const std::string kToneNotice =
    std::string("If this is a command to cause a release, use the Transpond or") + vb::vbCrLf +
    "Auto-Transpond buttons to verify release and obtain ranges." + vb::vbCrLf +
    "If released, the remote unit will respond with multiple pings." + vb::vbCrLf + vb::vbCrLf +
    "Would you like to suppress this message from now on?";

bool SaysInvalid(const std::string& reply) {
    return reply.find("Invalid") != std::string::npos;
}

platform::Label* Heading(const char* text, QWidget* parent) {
    return new platform::Label(QString::fromLatin1(text), parent);
}

QGroupBox* BoldFrame(const char* title, QWidget* parent) {
    auto* frame = new QGroupBox(QString::fromLatin1(title), parent);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

// A heading above its control, in a frame's column; the control keeps the normal weight.
void AddLabelled(QVBoxLayout& column, platform::Label* heading, QWidget* control) {
    QFont normal = control->font();
    normal.setBold(false);
    heading->setFont(normal);
    control->setFont(normal);
    column.addWidget(heading);
    column.addWidget(control);
}

void Fill(platform::CodeList& list, const std::vector<ListEntry>& entries) {
    for (const ListEntry& e : entries) list.addEntry(e.text, e.code);
}

// A write of one setting; the reply is not examined (the window keeps the new value either way).
void WriteSetting(const std::string& command) {
    SendCommand(command);
    WaitForResponse(kSettingWait, kSettingWriteCount);
}

// One setting read; nothing when the local modem did not answer (its window has been shown).
std::optional<std::string> ReadSetting(const std::string& command) {
    return AskLocalModem(command, kSettingWait, kSettingReadCount);
}

// A setting's list click writes the selected code when it differs from the setting; no list holds this.
constexpr int16_t kUnknownSetting = -1;

// Shows a setting read from the modem in its list as `shown` (the value, or the list's default when the
// list lacks it) without writing it, and keeps the value, which the modem goes by, in `setting`: a tone of
// 20 s or a gate of 70 s is waited for as long as the modem takes. A value that could not be read is
// unknown: the default shown is written instead, so the modem does what the list says.
void LoadSetting(platform::CodeList& list, int16_t& setting, std::optional<int16_t> read, int16_t shown) {
    setting = read ? shown : kUnknownSetting;
    list.selectCode(shown);
    if (read) setting = *read;
}

}  // namespace

FrmFSKCmd::FrmFSKCmd() : platform::Form("frmFSKCmd") {
    setWindowTitle(QStringLiteral("Release Commands"));
    setCentredOnScreen(false);  // centred on the window it was opened from, when it is shown
    setSizeGripEnabled(true);

    Vendor = Heading("Vendor", this);
    VendorList = new platform::CodeList(this);
    VendorList->onClick = [this] { VendorList_Click(); };

    Frame1 = BoldFrame("Command Parameters", this);
    auto* commands = new QVBoxLayout(Frame1);
    Label1 = Heading("Frequency (kHz)", Frame1);
    FrequencyList = new platform::CodeList(Frame1);
    Label2 = Heading("Command", Frame1);
    CommandList = new platform::CodeList(Frame1);
    Label3 = Heading("Duration (sec)", Frame1);
    DurationList = new platform::CodeList(Frame1);
    DurationList->onClick = [this] { DurationList_Click(); };
    AddLabelled(*commands, Label1, FrequencyList);
    AddLabelled(*commands, Label2, CommandList);
    AddLabelled(*commands, Label3, DurationList);

    Frame2 = BoldFrame("Transponder Parameters", this);
    auto* transponder = new QVBoxLayout(Frame2);
    Label4 = Heading("Range Gate Time (sec)", Frame2);
    XDurationList = new platform::CodeList(Frame2);
    XDurationList->onClick = [this] { XDurationList_Click(); };
    Label5 = Heading("Turnaround Time (msec)", Frame2);
    TurnTimeList = new platform::ValidatedText(Frame2);
    TurnTimeList->setText("TurnTimeList");
    TurnTimeList->onValidate = [this] { return TurnTimeList_Validate(); };
    AddLabelled(*transponder, Label4, XDurationList);
    AddLabelled(*transponder, Label5, TurnTimeList);

    Stat = Heading("Status", this);
    Status = new platform::Label(QString(), this);
    Status->setBordered(true);
    QFont bold = Status->font();
    bold.setBold(true);
    Status->setFont(bold);
    // Wide enough for its longest text, so a status is never cut.
    Status->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("Error sending ping")) + 24);
    Xpnd = Heading("Transponder Info", this);
    Text1 = new platform::RichText(this);

    SendButton = new QPushButton(QStringLiteral("Send Command"), this);
    XpndrButton = new QPushButton(QStringLiteral("Transpond"), this);
    AutoXButton = new QPushButton(QStringLiteral("Auto- Transpond"), this);
    DoneButton = new QPushButton(QStringLiteral("Done"), this);
    DoneButton->setDefault(true);
    connect(SendButton, &QPushButton::clicked, this, [this] { SendButton_Click(); });
    connect(XpndrButton, &QPushButton::clicked, this, [this] { XpndrButton_Click(); });
    connect(AutoXButton, &QPushButton::clicked, this, [this] { AutoXButton_Click(); });
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneButton_Click(); });

    auto* left = new QVBoxLayout;
    left->addWidget(Vendor);
    left->addWidget(VendorList);
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(Stat);
    middle->addWidget(Status);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Xpnd);
    right->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SendButton, XpndrButton, AutoXButton, DoneButton}) buttons->addWidget(b);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(right, 0, 2);
    grid->addLayout(buttons, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    resize(760, 420);
}

// --- load and close

void FrmFSKCmd::Form_Load() {
    mAutoTranspond = false;
    mSuppressToneMsg = false;
    VendorList->addEntry(kVendorName, kVendorCode);
    VendorList->setListIndex(0);
    Fill(*DurationList, DurationEntries());
    Fill(*XDurationList, RangeGateEntries());

    mSavedStatus = ShownLinkState();
    EnterCommandMode();
    ShowLinkState("RELEASE COMMANDS");
    platform::setMousePointer(platform::Pointer::Default);

    const auto duration = GetToneDuration();
    LoadSetting(*DurationList, mToneDuration, duration,
                ToneDurationOrDefault(duration.value_or(kDefaultToneDuration)));
    mTurnaround = GetTurnaroundTime();
    TurnTimeList->setText(TurnaroundShown(mTurnaround));
    const auto gate = GetRangeGate();
    LoadSetting(*XDurationList, mRangeGate, gate, RangeGateOrDefault(gate.value_or(kDefaultRangeGate)));

    if (ReleaseOnlyRun()) DoneButton->setText(QStringLiteral("Exit"));
}

bool FrmFSKCmd::Form_Unload() {
    // A loop waiting on the modem sees the window gone after its wait and stops there.
    mAutoTranspond = false;
    ShowLinkState(mSavedStatus);
    return false;
}

void FrmFSKCmd::showEvent(QShowEvent* event) {
    // Centred on the window it was opened from.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        move(owner->frameGeometry().center() - rect().center());
    platform::Form::showEvent(event);
}

void FrmFSKCmd::DoneButton_Click() {
    Unload();
}

// --- settings of the local modem

std::optional<int16_t> FrmFSKCmd::GetToneDuration() {
    const auto reply = ReadSetting("ATS51?");
    return reply ? ToneDurationFromReply(*reply) : std::nullopt;
}

float FrmFSKCmd::GetTurnaroundTime() {
    const auto reply = ReadSetting("ATS40?");
    return reply ? TurnaroundFromReply(*reply) : 0.0f;
}

// Asked of the modem itself: the register image may hold another modem's S7 (after a search or a remote
// register read), or a gate this window wrote at an earlier opening.
std::optional<int16_t> FrmFSKCmd::GetRangeGate() {
    const auto reply = ReadSetting("ATS7?");
    return reply ? RangeGateFromReply(*reply) : std::nullopt;
}

void FrmFSKCmd::VendorList_Click() {
    FillCommandLists(VendorList->selectedText());
}

void FrmFSKCmd::FillCommandLists(const std::string& vendor) {
    Frame1->setTitle(platform::fromBytes(vendor + " Command Parameters"));
    FrequencyList->clearEntries();
    CommandList->clearEntries();
    Fill(*FrequencyList, FrequencyEntries(vendor));
    Fill(*CommandList, CommandEntries(vendor));
    FrequencyList->setListIndex(0);
    CommandList->setListIndex(0);
}

void FrmFSKCmd::DurationList_Click() {
    const auto d = DurationList->selectedCode();
    if (!d || *d == mToneDuration) return;
    mToneDuration = static_cast<int16_t>(*d);
    WriteSetting("ATS51*" + vb::Dec(*d));
}

void FrmFSKCmd::XDurationList_Click() {
    const auto g = XDurationList->selectedCode();
    if (!g || *g == mRangeGate) return;
    mRangeGate = static_cast<int16_t>(*g);
    WriteSetting("ATS7=" + vb::Dec(*g));
    // The modem now waits this long for a remote unit: the program's own remote time-out and the image's
    // S7, which the next remote contact reads, follow it.
    gRemoteTimeout = RemoteTimeoutFromS7(mRangeGate);
    gRegText[7] = vb::Format(mRangeGate, "000");
    gRegValue[7] = mRangeGate;
}

bool FrmFSKCmd::TurnTimeList_Validate() {
    const auto t = TypedTurnaround(TurnTimeList->text());
    if (!t) {
        platform::MsgBox("Invalid Turnaround Time Value", platform::vbOKOnly);
        return true;
    }
    TurnTimeList->setText(vb::CStr(*t));
    if (*t != mTurnaround) {
        mTurnaround = *t;
        WriteSetting("ATS40*" + vb::Dec(TurnaroundTenths(*t)));
    }
    return false;
}

void FrmFSKCmd::DisableControls() {
    setControlsEnabled(false);
}

void FrmFSKCmd::EnableControls() {
    setControlsEnabled(true);
}

void FrmFSKCmd::setControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{SendButton, DoneButton, XpndrButton, AutoXButton,
                                                      VendorList, FrequencyList, CommandList, DurationList,
                                                      XDurationList, TurnTimeList})
        w->setEnabled(enabled);
}

// --- tones and transponding

void SendToneCommand(int16_t vendorCode, const std::string& frequency, const std::string& command) {
    SendCommand(ToneCommandLine(vendorCode, frequency, command));
}

void FrmFSKCmd::setStatus(const std::string& text, QRgb colour) {
    Status->setCaption(text);
    Status->setForeColor(colour);
}

std::string FrmFSKCmd::selectedFrequency() const {
    return vb::Dec(FrequencyList->selectedCode().value_or(0));
}

void FrmFSKCmd::SendButton_Click() {
    if (!mSuppressToneMsg)
        mSuppressToneMsg =
            platform::MsgBox(kToneNotice, platform::vbInformation | platform::vbYesNo) == platform::vbYes;
    setStatus("Sending tone...", kSending);
    DisableControls();
    SendToneCommand(static_cast<int16_t>(VendorList->selectedCode().value_or(kVendorCode)),
                    selectedFrequency(), CommandList->selectedText());
    const std::string reply = WaitAndReadPort(static_cast<float>(mToneDuration) + kToneReplyMargin);
    if (LocalModemLost(reply)) return;
    // Closed while the tone went out: nothing more is shown in it.
    if (!isLoaded()) return;
    if (SaysInvalid(reply))
        setStatus("Error sending tone", kFailed);
    else
        setStatus("Tone sent", kGood);
    EnableControls();
}

void FrmFSKCmd::XpndrButton_Click() {
    setStatus("Transponding...", kTransponding);
    DisableControls();
    // Run by the auto-transpond loop: its button stays live so that the loop can be stopped.
    if (AutoXButton->text().contains(QStringLiteral("Stop"))) AutoXButton->setEnabled(true);
    // A gate read outside the range a modem holds was garbled: the modem listens for the nearest it holds.
    const float wait = static_cast<float>(BoundedS7(mRangeGate)) * 0.5f + kInterrogationMargin;
    do {
        SendTranspondPing(selectedFrequency());
        const std::string reply = WaitAndReadPort(wait);
        if (LocalModemLost(reply)) return;
        // Closed during the wait: the loop ends without touching the window.
        if (!isLoaded()) return;
        if (SaysInvalid(reply)) {
            setStatus("Error sending ping", kFailed);
            mAutoTranspond = false;
        } else {
            ReportTranspondReplies(reply);
        }
    } while (mAutoTranspond);
    if (Status->caption().find("Error") == std::string::npos) setStatus("Done", kGood);
    EnableControls();
}

void FrmFSKCmd::AutoXButton_Click() {
    if (mAutoTranspond) {
        // The running cycle completes its wait and report; the loop then ends.
        mAutoTranspond = false;
        AutoXButton->setText(QStringLiteral("Stopping..."));
        AutoXButton->setEnabled(false);
        Status->setCaption("Stopping...");
        return;
    }
    mAutoTranspond = true;
    AutoXButton->setText(QStringLiteral("Stop Auto Transpond"));
    XpndrButton_Click();
    mAutoTranspond = false;
    if (isLoaded()) AutoXButton->setText(QStringLiteral("Auto Transpond"));
}

void FrmFSKCmd::SendTranspondPing(const std::string& frequency) {
    AppendToLog(InterrogationLogLine(platform::clock().timeOfDay(), frequency));
    SendCommand(InterrogationLine(frequency));
}

void FrmFSKCmd::ReportTranspondReplies(const std::string& reply) {
    AppendToLog(TranspondReport(ScanTranspondReplies(reply, gSoundSpeed)));
}

void FrmFSKCmd::AppendToLog(const std::string& text) {
    Text1->append(text);
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
}

FrmFSKCmd& frmFSKCmd() {
    return gSlot.get();
}
bool frmFSKCmdLoaded() {
    return gSlot.loaded();
}

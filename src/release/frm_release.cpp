#include "release/frm_release.h"

#include <QBoxLayout>
#include <utility>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "platform/scoped_flag.h"
#include "release/burn_wire_watch.h"
#include "release/frm_release_confirm.h"
#include "release/range.h"
#include "release/release_exchange.h"
#include "release/release_status.h"

namespace {

platform::FormSlot<FrmRelease> gSlot;

constexpr int kTickMs = 200;
constexpr int kCodeLength = 5;
constexpr const char* kClip = ":/clips/modem.png";
constexpr const char* kPasswordPrefix = "Release Code Status:";
constexpr const char* kConfirmationPrefix = "Release Confirmation:";

QPushButton* AddButton(QBoxLayout& row, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    row.addWidget(button);
    return button;
}

}  // namespace

FrmRelease::FrmRelease() : platform::Form("frmRelease") {
    setWindowTitle(QStringLiteral("Send Release Command"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    lblMessage = new platform::Label(QStringLiteral("label1"), Frame1);
    Animation1 = new platform::Animation(Frame1);
    Label2 = new platform::Label(QStringLiteral("Enter the release code:"), Frame1);
    txtCode = new QLineEdit(Frame1);
    txtCode->setAlignment(Qt::AlignCenter);
    txtCode->setMaxLength(kCodeLength);
    Frame2 = new QGroupBox(QStringLiteral("Status"), Frame1);
    lblPassword = new platform::Label(QStringLiteral("lblPassword"), Frame2);
    lblConfirmation = new platform::Label(QStringLiteral("LblConfirmation"), Frame2);

    auto* status = new QVBoxLayout(Frame2);
    status->addWidget(lblPassword);
    status->addWidget(lblConfirmation);
    auto* frame = new QVBoxLayout(Frame1);
    auto* message = new QHBoxLayout;
    message->addWidget(lblMessage, 1);
    message->addWidget(Animation1);
    frame->addLayout(message);
    frame->addWidget(Label2);
    frame->addWidget(txtCode);
    frame->addWidget(Frame2);

    auto* top = new QVBoxLayout(this);
    top->addWidget(Frame1);
    lblModemBusy = modemButtons_.reasonLine();
    top->addWidget(lblModemBusy);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QBoxLayout& talking = modemButtons_.addBox(*buttons);
    cmdSend = AddButton(talking, "Send", this);
    cmdStatus = AddButton(talking, "Check Status", this);
    cmdRange = AddButton(talking, "Check Range", this);
    // Cancel stays on while another operation keeps the modem: the window closes once that has ended.
    cmdCancel = AddButton(*buttons, "Cancel", this);
    cmdCancel->setDefault(true);
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdRange, &QPushButton::clicked, this, [this] { cmdRange_Click(); });
    connect(cmdStatus, &QPushButton::clicked, this, [this] { cmdStatus_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Timer1 = std::make_unique<platform::Timer>([this] { Timer1_Timer(); }, kTickMs);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmRelease::Form_Load() {
    setCloseBoxEnabled(false);
    gNoShowReleaseConfirm = StoredNoShowReleaseConfirm() ? kVbTrue : int16_t{0};
    gReleaseFormOpen = true;
    setChecksEnabled(false);
    txtCode->setEnabled(true);
    VexloModemReleased = false;
    modemButtons_.follow();
}

bool FrmRelease::Form_Unload() {
    modemButtons_.stopFollowing();
    Timer1->setEnabled(false);
    awaitingBurnWire_ = false;
    Animation1->close();
    gReleaseFormOpen = false;
    return false;
}

void FrmRelease::reject() {
    if (cmdCancel->isEnabled()) cmdCancel_Click();
}

void FrmRelease::keepUnit(ReleaseKind kind, int16_t remoteId) {
    kind_ = kind;
    remoteId_ = remoteId;
}

// Another unit may have been addressed meanwhile (the remote-ID setting, a new contact): the command would
// then reach a unit the window does not name.
bool FrmRelease::unitStillAddressed() const {
    return !gLocalOnly && gRemoteId == remoteId_ && RemoteReleaseKind() == kind_;
}

void FrmRelease::setEntryEnabled(bool enabled) {
    cmdSend->setEnabled(enabled);
    cmdCancel->setEnabled(enabled);
    txtCode->setEnabled(enabled);
}

void FrmRelease::setChecksEnabled(bool enabled) {
    cmdStatus->setEnabled(enabled);
    cmdRange->setEnabled(enabled);
}

void FrmRelease::setPasswordState(const std::string& state) {
    lblPassword->setCaption(kPasswordPrefix + state);
}

void FrmRelease::setConfirmationState(const std::string& state) {
    lblConfirmation->setCaption(kConfirmationPrefix + state);
}

void FrmRelease::playAnimation() {
    Animation1->play(true);
}

void FrmRelease::stopAnimation() {
    Animation1->close();
    Animation1->open(QString::fromLatin1(kClip));
}

void FrmRelease::bringToFront() {
    Show();
}

// The user's last word before an irreversible command: anything but YES (also the window closed by the
// end of the run) cancels.
bool FrmRelease::confirmed() {
    if (gNoShowReleaseConfirm != 0) {
        gReleaseCancelled = false;
        return true;
    }
    gReleaseCancelled = true;
    FrmReleaseConfirm& confirm = frmReleaseConfirm();
    confirm.Label1->setCaption(ConfirmFirstLine(kind_));
    confirm.Label2->setCaption("Are you sure you want to release it?");
    confirm.ShowModal();
    return !gReleaseCancelled;
}

// The Send is one exchange with the modem, from the unit check to the release's end (the burn-wire wait
// and the ranger after a release included): nothing else talks to the modem meanwhile, and what was held
// during it runs at its end.
void FrmRelease::cmdSend_Click() {
    modemButtons_.talk([this] { sendReleaseCommand(); });
}

void FrmRelease::sendReleaseCommand() {
    setEntryEnabled(false);
    if (!unitStillAddressed()) {
        platform::MsgBox(
            "The remote unit is no longer the one this window was opened for. Nothing was sent." +
                std::string(vb::vbCrLf) + "Cancel, then open Send Release Command again.",
            platform::vbExclamation, "Wrong Unit");
        setEntryEnabled(true);
        return;
    }
    const bool yes = confirmed();
    if (!isLoaded()) return;  // closed by the end of the run while the question was open
    if (!yes) {
        setEntryEnabled(true);
        return;
    }
    const std::string typed = platform::toBytes(txtCode->text());
    if (typed.empty()) {
        platform::MsgBox("You Must Enter the Release Code!", platform::vbExclamation, "No Code");
        setEntryEnabled(true);
        return;
    }
    const std::optional<std::string> code = ReleaseCodeToSend(typed);
    if (!code) {
        platform::MsgBox("Error: " + typed + " is Not a Proper Release Code", platform::vbExclamation,
                         "Improper Code");
        setEntryEnabled(true);
        return;
    }
    const platform::ScopedFlag running(exchangeRunning_);
    RunReleaseExchange(*this, *code);
}

// The checks are on only during the burn-wire wait, which is part of the Send's exchange: they are steps
// of that exchange, and do nothing while one of its waits runs (another check's).
template <class Check>
void FrmRelease::runCheck(Check check) {
    if (!exchangeRunning_ || AnyWaitRunning()) return;
    {
        const platform::ScopedFlag checking(checkRunning_);
        checkWaitingUnit(check);
    }
    if (std::exchange(cancelAfterCheck_, false) && isLoaded()) cmdCancel_Click();
}

template <class Check>
void FrmRelease::checkWaitingUnit(Check& check) {
    setChecksEnabled(false);
    const bool ticking = Timer1->enabled();
    Timer1->setEnabled(false);
    // The link may have gone back on line meanwhile (a check's error ends on line): the check's command
    // must not reach the unit as data.
    EnterCommandMode();
    check();
    platform::setMousePointer(platform::Pointer::Default);
    // Cancel may have closed the window while the check waited for the modem.
    if (!isLoaded()) return;
    Timer1->setEnabled(ticking);
    if (BurnWireSeen()) ReportBurnWireRelease();
    setChecksEnabled(!VexloModemReleased);
    activateWindow();
}

void FrmRelease::cmdRange_Click() {
    runCheck([] {
        platform::setMousePointer(platform::Pointer::Hourglass);
        MeasureRange();
    });
}

void FrmRelease::cmdStatus_Click() {
    runCheck([] { CheckReleaseStatus(); });
}

void FrmRelease::cmdCancel_Click() {
    // Pressed while the window's own check waits: the window closes once that check has ended.
    if (checkRunning_) {
        cancelAfterCheck_ = true;
        return;
    }
    // Another exchange (a range taken from the main window beside this one) may be waiting: the window
    // closes once it has ended, and that exchange returns the modem on line itself.
    if (HoldWhileModemBusy([this] { cmdCancel_Click(); })) return;
    Timer1->setEnabled(false);
    Unload();
    // The exchange in progress returns the modem on line itself; otherwise a modem left in command mode
    // (no answer, or a range taken from the main window beside this one) would keep the main menus off.
    if (!exchangeRunning_ && !gOnLine && !gLocalOnly && CommPort().portOpen()) TalkToModemFromHere(GoOnline);
}

void FrmRelease::awaitBurnWire() {
    platform::setMousePointer(platform::Pointer::Default);
    setChecksEnabled(true);
    cmdCancel->setEnabled(true);
    WatchForBurnWire();
    awaitingBurnWire_ = true;
    Hide();
    Timer1->setEnabled(true);
    ShowModal();
    awaitingBurnWire_ = false;
}

void FrmRelease::Timer1_Timer() {
    RunReceiveTick();
}

void FrmRelease::burnWireReleased() {
    lblConfirmation->setCaption("Release Confirmation: Release Confirmed");
    VexloModemReleased = true;
    setChecksEnabled(false);
    platform::MsgBox(
        "The Vexlo Modem has been released. Click Cancel to close the release window and the Auto-Range "
        "window will automatically open.",
        platform::vbInformation, "KestrovinPC");
}

FrmRelease& frmRelease() {
    return gSlot.get();
}
bool frmReleaseLoaded() {
    return gSlot.loaded();
}

void ShowReleaseDialog() {
    FrmRelease& window = frmRelease();
    const ReleaseKind kind = RemoteReleaseKind().value_or(ReleaseKind::Release);
    window.keepUnit(kind, gRemoteId);
    window.lblConfirmation->setCaption(kind == ReleaseKind::Release ? kConfirmationPrefix : "");
    window.lblMessage->setCaption(ReleaseMessage(kind, gRemoteId));
    window.setEntryEnabled(true);
    window.stopAnimation();
    window.lblPassword->setCaption(kPasswordPrefix);
    window.Show();
}

#include "config/frm_config.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "config/config_session.h"
#include "config/register_model.h"
#include "config/register_read.h"
#include "config/register_write.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"

namespace {

using config::ControlFor;
using config::ControlKind;
using config::RegisterControl;
using config::WriteOutcome;

platform::FormSlot<FrmConfig> gSlot;

constexpr const char* kTitle = "Kestrovin PC";
constexpr int kIdleRegister = 10;
constexpr int kInfiniteIdle = 61;
constexpr int kIdleNever = 255;
constexpr int kDataloggerMode = 2;

constexpr const char* kInfiniteIdleWarning =
    "WARNING! Setting the Idle Time\r\n"
    "to Infinite will Not Allow the Modem\r\n"
    "to Enter Low Power Mode.  If Modem is\r\n"
    "Battery Powered this Setting will Result in\r\n"
    "Reduced Battery Life";

// Each mode of the dialog. The rate list offers what the receiving modem takes: the far end of the
// link's; the S9 box shows the modem the dialog addresses (the predeployment modem is the local one).
struct Mode {
    int16_t target;
    const char* caption;
    std::vector<const char*> disabled;
    bool addressesRemote;
};
const Mode kModes[] = {
    {config::kLocalTarget,
     "Local Modem Configuration",
     {"UpDown7", "cbos15", "UpDown13", "cmdSerial", "cmdReset"},
     false},
    {config::kRemoteTarget,
     "Remote Modem Configuration",
     {"UpDown3", "UpDown11", "cmdAdvanced", "cmdReset"},
     true},
    {config::kPredeploymentTarget, "Predeployment Configuration", {}, false},
};

const Mode& ModeOf(int16_t target) {
    for (const Mode& mode : kModes)
        if (mode.target == target) return mode;
    return kModes[0];
}

// After the dialog (or a read that could not open it): back on line when a remote unit is there and the
// link is still in command mode; otherwise the items that lead back to the configuration are usable.
// The no-remote handling may already have settled the link on line, where "ATO" would go to the remote;
// the end of the run, closing the dialog, takes the modem over itself.
void ReturnLink(bool idsChanged) {
    if (MainWindowClosing()) return;
    if (!idsChanged && gRemoteFound) {
        if (!gOnLine) TalkToModemFromHere(GoOnline);
        return;
    }
    ShowMenuState(MenuMode::ConfigurationClosed);
    // The exchange has ended in command mode: a close of the main window held meanwhile is due.
    CarryOutHeldActions();
}

// Captions beside the value boxes, in the dialog's order from top to bottom.
constexpr int kShownOrder[] = {0, 1, 2, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18};

platform::Label* ValueBox(const char* name) {
    auto* box = new platform::Label;
    box->setObjectName(name);
    box->setBordered(true);
    box->setMinimumWidth(110);
    return box;
}

}  // namespace

FrmConfig::FrmConfig() : platform::Form("frmConfig") {
    setWindowTitle("Predeployment Modem Configuration");
    auto* top = new QVBoxLayout(this);
    Frame1 = new QGroupBox;
    top->addWidget(Frame1);
    BuildEditors();

    lblModemBusy = mModemButtons.reasonLine();
    top->addWidget(lblModemBusy);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    const auto button = [this](QBoxLayout& row, const char* name, const char* caption,
                               void (FrmConfig::*click)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        row.addWidget(b);
        return b;
    };
    cmdSet = button(mModemButtons.addBox(*buttons), "cmdSet", "Set", &FrmConfig::cmdSet_Click);
    cmdSet->setDefault(true);
    // Cancel stays on while another operation keeps the modem: the close waits for that operation's end.
    cmdCancel = button(*buttons, "cmdCancel", "Cancel", &FrmConfig::cmdCancel_Click);
    QBoxLayout& talking = mModemButtons.addBox(*buttons);
    cmdSerial = button(talking, "cmdSerial", "Serial Port", &FrmConfig::cmdSerial_Click);
    cmdAdvanced = button(talking, "cmdAdvanced", "Advanced", &FrmConfig::cmdAdvanced_Click);
    cmdReset = button(talking, "cmdReset", "Factory Reset", &FrmConfig::cmdReset_Click);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmConfig::BuildEditors() {
    auto* grid = new QGridLayout(Frame1);
    int row = 0;
    for (const int reg : kShownOrder) {
        auto* caption = new platform::Label;
        grid->addWidget(caption, row, 0);
        if (reg == 0 || reg == 9)
            AddReadOnlyRow(*grid, row++, reg, *caption);
        else
            AddEditorRow(*grid, row++, reg, *caption);
    }
    // The design values of the up-downs that do not start at their lowest.
    mEditors[kIdleRegister].upDown->setValue(1);
    mEditors[17].upDown->setValue(1);

    const auto upDown = [this](int reg) { return mEditors.at(reg).upDown; };
    const auto label = [this](int reg) { return mEditors.at(reg).label; };
    const auto list = [this](int reg) { return mEditors.at(reg).list; };
    UpDown1 = upDown(1), UpDown5 = upDown(2), UpDown2 = upDown(6), UpDown4 = upDown(7), UpDown6 = upDown(8);
    UpDown7 = upDown(10), UpDown11 = upDown(14), UpDown13 = upDown(17), UpDown3 = upDown(18);
    lblS1 = label(1), lblS2 = label(2), lblS6 = label(6), lblS7 = label(7), lblS8 = label(8);
    lblS10 = label(10), lblS14 = label(14), lblS17 = label(17), lblS18 = label(18);
    cboS4 = list(4), cboS12 = list(12), cboS13 = list(13), cbos15 = list(15);
}

// The firmware version (S0) and the fastest receive rate (S9): shown, never edited.
void FrmConfig::AddReadOnlyRow(QGridLayout& grid, int row, int reg, platform::Label& caption) {
    const bool version = reg == 0;
    caption.setCaption(version ? "Modem Software Version (S0)" : "Max Acoustic Receive Baud Rate (S9)");
    platform::Label* box = ValueBox(version ? "lblS0" : "lblS9");
    (version ? lblS0 : lblS9) = box;
    grid.addWidget(box, row, 1);
    if (version)
        Label2 = &caption;
    else
        Label1[reg] = &caption;
}

void FrmConfig::AddEditorRow(QGridLayout& grid, int row, int reg, platform::Label& caption) {
    const RegisterControl& model = ControlFor(reg);
    caption.setCaption(model.caption);
    Label1[reg] = &caption;
    Editor& editor = mEditors[reg];
    if (model.kind == ControlKind::List) {
        editor.list = new platform::ComboBox;
        editor.list->setObjectName(model.control);
        editor.list->onClick = [this, reg] { mEditors[reg].chosen = true; };
        grid.addWidget(editor.list, row, 1, 1, 2);
        return;
    }
    editor.upDown = new platform::UpDown(model.lowest, model.highest, model.lowest);
    editor.upDown->setObjectName(model.control);
    editor.upDown->onChange = [this, reg] { UpDown_Change(reg); };
    editor.label = ValueBox(model.label);
    grid.addWidget(editor.label, row, 1);
    grid.addWidget(editor.upDown, row, 2);
}

void FrmConfig::Form_Load() {
    gConfigOpen = true;
    SetRegisterDialogPeer({[] { return frmConfigLoaded() && frmConfig().isVisible(); },
                           [] {
                               if (frmConfigLoaded()) frmConfig().Unload(platform::vbFormCode);
                           }});
    mIdsChanged = false;
    mMode = gConfigTarget;
    gRegNew = gRegValue;
    const Mode& mode = ModeOf(mMode);
    FillLists(mode.addressesRemote ? gLocalS09Flag : gRemoteS09Flag);
    setWindowTitle(mode.caption);
    for (const char* name : mode.disabled)
        if (QWidget* control = findChild<QWidget*>(name)) control->setEnabled(false);
    lblS9->setCaption(config::MaxReceiveRateText(mode.addressesRemote ? gRemoteS09Flag : gLocalS09Flag));
    lblS0->setCaption(gModemVersion);

    mLoading = true;
    // The idle warning is for a step onto "INFINITE", not for a modem that already never idles.
    mWarnInfinite = gRegValue[kIdleRegister] != kIdleNever;
    for (const RegisterControl& model : config::RegisterControls())
        LoadEditor(model.reg, gRegValue[model.reg]);
    // Locally the dialog shows the verbose level kept for the end of the run; the modem keeps 2 meanwhile.
    if (!mode.addressesRemote) LoadEditor(13, config::SavedVerboseIndex(gSavedS13.str()));
    mLoading = false;
    mModemButtons.follow();
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmConfig::FillLists(bool receiverHasCoprocessor) {
    for (auto& [reg, editor] : mEditors) {
        if (!editor.list) continue;
        const RegisterControl& model = ControlFor(reg);
        for (int i = 0; i <= config::HighestPosition(model, receiverHasCoprocessor); ++i)
            editor.list->addEntry(model.shown(i));
    }
}

// A stored value the control cannot show leaves it at its nearest end or with nothing chosen; the edit
// copy keeps the stored value until the user moves that control.
void FrmConfig::LoadEditor(int reg, int stored) {
    Editor& editor = mEditors.at(reg);
    const RegisterControl& model = ControlFor(reg);
    editor.chosen = false;
    if (editor.list) {
        const int highest = editor.list->entryCount() - 1;
        editor.list->setListIndex(config::PositionFor(model, stored, highest).position);
        return;
    }
    const int position = config::PositionFor(model, stored, model.highest).position;
    // An up-down reports only a change: loading the value it holds writes its box here.
    if (editor.upDown->value() == position)
        UpDown_Change(reg);
    else
        editor.upDown->setValue(position);
}

void FrmConfig::UpDown_Change(int reg) {
    Editor& editor = mEditors.at(reg);
    const int value = editor.upDown->value();
    editor.label->setCaption(ControlFor(reg).shown(value));
    if (!mLoading) editor.chosen = true;
    if (reg == kIdleRegister && value == kInfiniteIdle && mWarnInfinite)
        platform::MsgBox(kInfiniteIdleWarning, platform::vbExclamation, kTitle);
}

int FrmConfig::Position(int reg) const {
    const Editor& editor = mEditors.at(reg);
    return editor.list ? editor.list->listIndex() : editor.upDown->value();
}

void FrmConfig::DisableControls() {
    for (QPushButton* button : {cmdSet, cmdSerial, cmdReset, cmdCancel}) button->setEnabled(false);
    for (auto& [reg, editor] : mEditors) {
        if (editor.list) editor.list->setEnabled(false);
        if (editor.upDown) editor.upDown->setEnabled(false);
    }
}

void FrmConfig::ReadControls() {
    for (auto& [reg, editor] : mEditors)
        if (editor.chosen) gRegNew[reg] = static_cast<int16_t>(ControlFor(reg).toStored(Position(reg)));
    if (mMode == config::kRemoteTarget) return;
    mNewSavedS13 = mEditors.at(13).chosen ? config::SavedVerboseText(cboS13->listIndex()) : gSavedS13.str();
    gRegNew[13] = config::kRunVerboseLevel;
}

void FrmConfig::cmdSet_Click() {
    mModemButtons.talk([this] { setRegisters(); });
}

void FrmConfig::setRegisters() {
    platform::setMousePointer(platform::Pointer::Hourglass);
    DisableControls();
    ReadControls();
    if (mMode == config::kLocalTarget && gRegNew[7] != gRegValue[7])
        gRemoteTimeout = RemoteTimeoutFromS7(gRegNew[7]);
    if (mMode == config::kPredeploymentTarget &&
        platform::MsgBox("Store All Changes and Exit Program", platform::vbQuestion | platform::vbOKCancel,
                         kTitle) == platform::vbCancel) {
        Unload(platform::vbFormCode);
        return;
    }
    const std::vector<int16_t> changed = config::ChangedRegisters(gRegNew, gRegValue, gConfigRegs);
    // Another window's exchange may have ended on line while this dialog stood open.
    EnterCommandMode();
    const bool written = mMode == config::kRemoteTarget ? RemoteSet(changed) : LocalSet(changed);
    if (written) FinishSet();
}

namespace {
bool Holds(const std::vector<int16_t>& changed, int reg) {
    return std::find(changed.begin(), changed.end(), reg) != changed.end();
}
}  // namespace

bool FrmConfig::LocalSet(const std::vector<int16_t>& changed) {
    if (config::WriteLocalRegisters(changed) != WriteOutcome::Done) {
        mModemLost = true;
        return false;
    }
    if (mMode == config::kLocalTarget && (Holds(changed, 14) || Holds(changed, 18))) {
        gNewRemoteId = gRegNew[14];
        // The contact writes the partner ID and the power into the modem once more: the power must be the
        // one the modem now holds, not a level left from before.
        gNewPower = gRegNew[6];
        gRemoteFound = false;
        gLocalAddress = gRegNew[18];
        ContactRemoteUnit();
        mIdsChanged = true;
    }
    MirrorSettings(kLocalSide, changed);
    return true;
}

bool FrmConfig::RemoteSet(const std::vector<int16_t>& changed) {
    ShowLinkState("WAITING FOR RESPONSE");
    const float baseTimeout = gRemoteTimeout;
    const WriteOutcome outcome = config::WriteRemoteRegisters(changed, baseTimeout);
    if (outcome != WriteOutcome::Done) {
        mModemLost = outcome == WriteOutcome::LocalModemLost;
        return false;
    }
    ShowDataloggerSwitch(gRegNew[15] == kDataloggerMode);
    MirrorSettings(kRemoteSide, changed);
    if (Holds(changed, 3) && config::ApplyRemoteSerial(baseTimeout) != WriteOutcome::Done) {
        mModemLost = true;
        return false;
    }
    return true;
}

// The settings panel follows a rate or power the modem now holds; the stored value goes first, so the
// panel's change handler sees no pending edit.
void FrmConfig::MirrorSettings(int side, const std::vector<int16_t>& changed) {
    const bool local = side == kLocalSide;
    if (Holds(changed, 4)) {
        gBaudIndex[side + 1] = static_cast<int16_t>(gRegNew[4] - 1);
        (local ? ShowLocalBitRate : ShowRemoteBitRate)(gBaudIndex[side + 1]);
    }
    if (Holds(changed, 6)) {
        gPowerLevel[side + 1] = gRegNew[6];
        (local ? ShowLocalPower : ShowRemotePower)(gRegNew[6]);
        (local ? gLocalPower : gRemotePower) = gPowerLevel[side + 1];
    }
}

void FrmConfig::FinishSet() {
    config::CommitRegisters();
    // The run's own copies of local values change only once the local modem holds the rest of the Set.
    if (mMode != config::kRemoteTarget) {
        gSavedS13 = mNewSavedS13;
        if (const auto bytes = PacketBytes(gRegNew[12])) gPacketBytes = *bytes;
    }
    Unload(platform::vbFormCode);
    if (mMode != config::kPredeploymentTarget) return;
    gConfigTarget = config::kNoTarget;
    CloseMainWindow();
}

void FrmConfig::cmdReset_Click() {
    if (ModemBusy()) return;
    if (platform::MsgBox("Set to Factory Defaults and Exit Program",
                         platform::vbQuestion | platform::vbOKCancel, kTitle) == platform::vbCancel)
        return;
    mModemButtons.talk([this] { resetToFactory(); });
}

void FrmConfig::resetToFactory() {
    platform::setMousePointer(platform::Pointer::Hourglass);
    // Nothing else may start from this dialog while the modem resets.
    DisableControls();
    EnterCommandMode();
    if (config::ResetLocalToFactory() != WriteOutcome::Done) {
        mModemLost = true;
        return;
    }
    Unload(platform::vbFormCode);
    CloseMainWindow();
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmConfig::cmdCancel_Click() {
    Unload(platform::vbFormCode);
}

void FrmConfig::cmdSerial_Click() {
    if (!ModemBusy()) ShowSerialConfiguration();
}

void FrmConfig::cmdAdvanced_Click() {
    if (!ModemBusy()) ShowAdvancedSettings();
}

void FrmConfig::reject() {
    if (cmdCancel->isEnabled()) cmdCancel_Click();
}

// A close during an exchange (this dialog's Set, or a SET of its serial or band window) would put the modem
// on line under its commands: it waits for the exchange's end.
bool FrmConfig::Form_QueryUnload(int reason) {
    return HoldUnloadWhileModemBusy(*this, reason);
}

bool FrmConfig::Form_Unload() {
    mModemButtons.stopFollowing();
    platform::setMousePointer(platform::Pointer::Default);
    // The serial and band windows send in whatever mode the link is: they must not outlive the dialog that
    // opened them. The dialog, not the serial window, decides where the link goes next.
    CloseSerialConfiguration();
    CloseAdvancedSettings();
    gConfigOpen = false;
    // With the local modem lost nothing more goes to it: "Lost Local Communication" ends the run.
    if (!mModemLost) ReturnLink(mIdsChanged);
    return false;
}

FrmConfig& frmConfig() {
    return gSlot.get();
}
bool frmConfigLoaded() {
    return gSlot.loaded();
}

namespace {

// Reads the registers the next window shows; false when it must not open (the link then settled).
bool ReadRegistersFor(int16_t target) {
    gConfigTarget = target;
    switch (ReadModemRegisters()) {
        case config::RegisterRead::Done:
            return target != config::kRemoteTarget || gRemoteRegsValid;
        case config::RegisterRead::Incomplete:
            ReturnLink(false);
            return false;
        case config::RegisterRead::NoReply:
            return false;
    }
    return false;
}

}  // namespace

void OpenRegisterDialog(int16_t target) {
    // Where the menus stay live (a run without a remote unit), a second choice only brings it forward.
    if (frmConfigLoaded()) {
        frmConfig().Show();
        return;
    }
    if (ReadRegistersFor(target)) frmConfig().Show();
}

void OpenSerialConfiguration() {
    if (ReadRegistersFor(config::kPredeploymentTarget)) ShowSerialConfiguration();
}

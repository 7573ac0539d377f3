// The settings panel: bit rate and power of each side and the remote ID, each with its SET; Undo; and the
// warning about a change not yet set.
#include <string>

#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "shell/frm_main.h"
#include "shell/remote_contact.h"

namespace {

constexpr int kHighestPlainIndex = 7;  // 2400 bit/s: faster rates need the receiver's coprocessor

std::string RemoteIdText(int id) {
    return vb::Format(id, "000");
}

bool& BaudDirty(int side) {
    return side == 0 ? gLocalBaudDirty : gRemoteBaudDirty;
}
bool& PowerDirty(int side) {
    return side == 0 ? gLocalPowerDirty : gRemotePowerDirty;
}

// A value chosen but not set shows blue, a stored one black.
void MarkChange(platform::Label& label, bool& dirty, bool changed) {
    label.setForeColor(changed ? platform::kBlue : platform::kBlack);
    dirty = changed;
}

void ShowStored(platform::Label& label, const std::string& text) {
    label.setCaption(text);
    label.setForeColor(platform::kBlack);
}

// Both exchanges with the remote unit show the wait in the status bar first.
void ShowWaiting() {
    frmMain().StatusBar1->setPanel(2, "WAITING FOR RESPONSE");
}

bool SetLocalBaud(int index) {
    if (!AskLocalModem("ATS4=" + vb::Dec(index + 1), 2.0f, 21) || !AskLocalModem("AT&W", 3.0f, 21))
        return false;
    gBaudIndex[1] = static_cast<int16_t>(index);
    return true;
}

// Writing the remote unit's rate register: its reply time beyond the remote time-out.
constexpr float kRemoteBaudMarginSeconds = 5.0f;

bool SetRemoteBaud(int index) {
    ShowWaiting();
    if (!AskRemoteUnit(RemoteCommand(gRemoteId, ",EW04=" + vb::Dec(index + 1)),
                       gRemoteTimeout + kRemoteBaudMarginSeconds, 145))
        return false;
    gBaudIndex[2] = static_cast<int16_t>(index);
    return true;
}

bool SetLocalPower(int level) {
    return AskLocalModem("ATS6=" + vb::Dec(level), 2.0f, 2) && AskLocalModem("AT&W", 3.0f, 21);
}

bool SetRemotePower(int level) {
    ShowWaiting();
    auto reply = AskLocalModem("AT$P" + vb::Dec(gRemoteId) + ",0" + vb::Dec(level), gRemoteTimeout, 2);
    if (!reply) return false;
    // The phrase may come in two pieces, the first upper-cased by the wait: compared in any case.
    *reply += WaitAndReadPort(1.0f);
    if (vb::UCase(*reply).find(vb::UCase(kNoRemotePhrase)) != std::string::npos) {
        ShowNoRemote();
        return false;
    }
    return true;
}

// Opening a top-level menu warns about a change not yet set; the menu then opens as usual.
void WarnUnsaved(const FrmMain& m) {
    if (gEditsPending) platform::MsgBox(m.mUnsavedMsg, platform::vbExclamation, "Warning");
}

}  // namespace

void FrmMain::UpDown1_Change() {
    mRemoteIdSel = UpDown1->value();
    lblRemoteID->setCaption(RemoteIdText(mRemoteIdSel));
    MarkChange(*lblRemoteID, gRemoteIdDirty, mRemoteIdSel != gRemoteId);
    CheckForChanges();
}

void FrmMain::UpDown2_Change(int index) {
    const int value = UpDown2[index]->value();
    lblBaud[index]->setCaption(RateText(value));
    MarkChange(*lblBaud[index], BaudDirty(index), value != gBaudIndex[index + 1]);
    CheckForChanges();
}

void FrmMain::UpDown3_Change(int index) {
    const int value = UpDown3[index]->value();
    lblPower[index]->setCaption(PowerLevelText(value));
    MarkChange(*lblPower[index], PowerDirty(index), value != gPowerLevel[index + 1]);
    CheckForChanges();
}

void FrmMain::CheckForChanges() {
    gEditsPending =
        gLocalBaudDirty || gRemoteBaudDirty || gRemoteIdDirty || gLocalPowerDirty || gRemotePowerDirty;
    cmdUndo->setEnabled(gEditsPending);
}

// Each SET is an exchange of its own: nothing else may talk to the modem meanwhile, and it does nothing
// while another exchange or a hold keeps the modem.
void FrmMain::cmdBaudSet_Click(int index) {
    TalkToModem([this, index] { setBaudRate(index); });
}

void FrmMain::cmdPowerSet_Click(int index) {
    TalkToModem([this, index] { setPowerLevel(index); });
}

void FrmMain::cmdRemoteSet_Click() {
    TalkToModem([this] { setRemoteId(); });
}

void FrmMain::setBaudRate(int index) {
    const int value = UpDown2[index]->value();
    if (value < 1 || !gOnLine) return;
    EnterCommandMode();
    if (value == gBaudIndex[index + 1]) {
        GoOnline();
        return;
    }
    // The local rate is what the remote unit receives, and the remote rate what the local modem receives.
    const bool receiverHasCoprocessor = index == 0 ? gRemoteS09Flag : gLocalS09Flag;
    if (value > kHighestPlainIndex && !receiverHasCoprocessor) {
        platform::MsgBox(vb::Concat("Error Acoustic baud rates greater than", vb::vbCrLf,
                                    "2400 Bits/sec require DXQ-460 series with", vb::vbCrLf,
                                    "coprocessor board to receive high rate modulations"));
        UpDown2[index]->setValue(gBaudIndex[index + 1]);
    } else if (!(index == 0 ? SetLocalBaud(value) : SetRemoteBaud(value))) {
        return;
    }
    lblBaud[index]->setForeColor(platform::kBlack);
    BaudDirty(index) = false;
    CheckForChanges();
    GoOnline();
}

void FrmMain::setPowerLevel(int index) {
    const int level = UpDown3[index]->value();
    if (level < 1 || !gOnLine) return;
    EnterCommandMode();
    int16_t& held = index == 0 ? gLocalPower : gRemotePower;
    if (level == held) {
        gPowerLevel[index + 1] = held;
        if (index == 1) EnterCommandMode();
        GoOnline();
        return;
    }
    if (!(index == 0 ? SetLocalPower(level) : SetRemotePower(level))) return;
    // Stored only once the modem holds it, and only for its own side: Undo never shows a level not sent.
    held = static_cast<int16_t>(level);
    gPowerLevel[index + 1] = held;
    // The next remote contact writes gNewPower into the local modem when it differs: it must be this level.
    if (index == 0) gNewPower = held;
    lblPower[index]->setForeColor(platform::kBlack);
    PowerDirty(index) = false;
    CheckForChanges();
    GoOnline();
}

void FrmMain::setRemoteId() {
    const int id = UpDown1->value();
    if (id == gRemoteId) {
        EnterCommandMode();
        GoOnline();
        lblRemoteID->setForeColor(platform::kBlack);
        return;
    }
    // The old unit's values mean nothing for the new one.
    lblBatt[3]->setCaption("");
    lblBaud[1]->setCaption("");
    lblPower[1]->setCaption("");
    gPowerLevel[2] = 0;
    ProgressBar2->setValue(0);

    gRemoteId = gNewRemoteId = static_cast<int16_t>(id);
    gRemoteFound = false;
    if (gOnLine) {
        EnterCommandMode();
        if (!AskLocalModem("ATS14=" + vb::Dec(id), 2.0f, 2) || !AskLocalModem("AT&W", 2.0f, 21)) return;
        DetectRemoteModem();
    }
    lblRemoteID->setForeColor(platform::kBlack);
    gRemoteIdDirty = false;
    CheckForChanges();
}

void FrmMain::cmdUndo_Click() {
    // A running exchange (the automatic configuration) reads and sets these controls itself.
    if (ModemBusy()) return;
    for (int side : {0, 1}) {
        UpDown2[side]->setValue(gBaudIndex[side + 1]);
        ShowStored(*lblBaud[side], RateText(gBaudIndex[side + 1]));
    }
    mRemoteIdSel = gRemoteId;
    UpDown1->setValue(gRemoteId);
    ShowStored(*lblRemoteID, RemoteIdText(gRemoteId));
    for (int side : {0, 1}) {
        UpDown3[side]->setValue(gPowerLevel[side + 1]);
        ShowStored(*lblPower[side], PowerLevelText(gPowerLevel[side + 1]));
    }
    for (bool* dirty :
         {&gLocalBaudDirty, &gRemoteBaudDirty, &gRemoteIdDirty, &gLocalPowerDirty, &gRemotePowerDirty})
        *dirty = false;
    CheckForChanges();
}

void FrmMain::mnuFile_Click() {
    WarnUnsaved(*this);
}
void FrmMain::mnuPredeploy_Click() {
    WarnUnsaved(*this);
}
void FrmMain::mnuAccousticComm_Click() {
    WarnUnsaved(*this);
}
void FrmMain::MnuConfig_Click() {
    WarnUnsaved(*this);
}
void FrmMain::mnuDatalogger_Click() {
    WarnUnsaved(*this);
}
void FrmMain::mnuTransfer_Click() {
    WarnUnsaved(*this);
}
void FrmMain::mnuDiag_Click() {
    WarnUnsaved(*this);
}
void FrmMain::mnuHelp_Click() {
    WarnUnsaved(*this);
}

void FrmMain::connectSettingsPanel() {
    UpDown1->onChange = [this] { UpDown1_Change(); };
    connect(cmdRemoteSet, &QPushButton::clicked, this, [this] { cmdRemoteSet_Click(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
    for (int i : {0, 1}) {
        UpDown2[i]->onChange = [this, i] { UpDown2_Change(i); };
        UpDown3[i]->onChange = [this, i] { UpDown3_Change(i); };
        connect(cmdBaudSet[i], &QPushButton::clicked, this, [this, i] { cmdBaudSet_Click(i); });
        connect(cmdPowerSet[i], &QPushButton::clicked, this, [this, i] { cmdPowerSet_Click(i); });
    }
}

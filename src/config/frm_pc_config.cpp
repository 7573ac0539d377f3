/*
 * Shows and changes the modem's serial word (S3: speed, driver and echo) and handshaking (S11)
 * together with the PC's port. With gConfigTarget at kLiveTarget, SET runs changeLive to write and
 * store S3, reopenPort to move the PC port to match, then testHandshaking to prove S11, stopping
 * when a step fails. Otherwise the button reads CLOSE and setEditOnly only puts differing values
 * into gRegNew for the register dialog's Set. mArmed tells the window's own driver selections from
 * the user's, which need confirming; mChanged tells Form_Unload whether to send the link on line.
 */
#include "config/frm_pc_config.h"

#include "config/config_session.h"
#include "config/config_window.h"
#include "config/frm_comm.h"
#include "config/serial_word.h"
#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"

namespace {
platform::FormSlot<FrmPCConfig> gSlot;

// The gConfigTarget value under which SET talks to the modem; any other value leaves the window
// edit-only.
constexpr int16_t kLiveTarget = 3;
constexpr int kRs232 = 0;
constexpr int kRs422 = 1;
constexpr int16_t kNoHandshaking = 0;
constexpr float kStoredSettingsSeconds = 5.0f;
constexpr float kHandshakeSettleSeconds = 1.0f;
constexpr const char* kTitle = "Kestrovin PC";

using platform::Pointer;
using platform::setMousePointer;

// Any reply holding "OK" anywhere counts, whatever else it carries.
bool holdsOK(const std::string& reply) {
    return reply.find("OK") != std::string::npos;
}

// "AT" and its short wait: the reply, "" when nothing came.
std::string checkModem(float seconds) {
    SendCommand("AT");
    return WaitForResponse(seconds, 6);
}

// Any word at or above kRs422Bit names RS-422; the words passed here are built with echo off.
std::string driverName(int16_t s3) {
    return s3 >= kRs422Bit ? "RS-422" : "RS-232";
}

// A box shown in the middle of the sequence: the user's pointer while it is up.
int boxWithPointer(const std::string& text, int style, const std::string& title) {
    setMousePointer(Pointer::Default);
    const int answer = platform::MsgBox(text, style, title);
    setMousePointer(Pointer::Hourglass);
    return answer;
}

void setPortHandshaking(int16_t s11) {
    CommPort().setHandshaking(PortHandshaking(s11));
}

}  // namespace

FrmPCConfig::FrmPCConfig() : platform::Form("frmPCConfig") {
    using namespace config_window;
    QBoxLayout& top = StartWindow(*this, "PC Configuration");
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    top.addLayout(columns);
    optBaud = AddBaudOptions(*left, [this](int index) { mBaud = static_cast<int16_t>(index); });
    optHand = AddOptions(*left, "Handshaking ", {"NONE", "RTS / CTS (Low Power)", "RTS / CTS", "XON / XOFF"},
                         [this](int index) { mHand = static_cast<int16_t>(index); });
    optSerial = AddOptions(*right, "Serial Driver", {"RS-232", "RS-422"},
                           [this](int index) { optSerial_Click(index); });
    optEcho = AddOptions(*right, "Echo", {"Echo OFF", "Echo ON"},
                         [this](int index) { mEcho = static_cast<int16_t>(index); });
    // The comm option index is 0-based; reopenPort adds 1, so "Comm 2" (index 1) opens port 2.
    optComm = AddOptions(*right, "CommPort", NumberedCaptions("Comm ", kCommOptions),
                         [this](int index) { mComm = static_cast<int16_t>(index); });
    lblModemBusy = mModemButtons.reasonLine();
    top.addWidget(lblModemBusy);
    cmdSet = AddSetButton(mModemButtons.addBox(top), "", true, [this] { cmdSet_Click(); });
    FixSize(*this, top);
}

void FrmPCConfig::Form_Load() {
    EnableMainWindow(false);
    const bool live = gConfigTarget == kLiveTarget;
    cmdSet->setText(live ? "SET" : "CLOSE");
    setMousePointer(Pointer::Default);
    mArmed = true;
    // Port options are shown but never editable here; selecting the nearest one still sets mComm
    // through its click handler.
    for (int i = 0; i < kCommOptions; ++i) optComm->option(i)->setEnabled(false);
    optComm->select(NearestOption(gCommPort - 1, kCommOptions));
    if (live) {
        // Live, echo is never turned on: setLive always builds the word with echo off.
        optEcho->option(1)->setEnabled(false);
        optEcho->select(0);
        mModemButtons.follow();
    } else {
        setWindowTitle("Serial Port Configuration");
    }
    optHand->select(gRegValue[11]);  // a value outside the options selects none
    const SerialWordOptions word = SplitSerialWord(gRegValue[3]);
    optEcho->select(word.echo ? 1 : 0);
    // Disarmed so this selection only records mSerial in optSerial_Click, with no confirmation
    // box; re-armed after, also when the selection did not reach the handler.
    mArmed = false;
    optSerial->select(word.rs422 ? kRs422 : kRs232);
    if (word.rs422) setHardwareHandshakingOffered(false);
    mArmed = true;
    // The speed part of the stored word, with the echo and driver flags removed; speedCode falls
    // back to it when no speed was chosen.
    loadedCode_ = static_cast<int16_t>(gRegValue[3] % kEchoBit % kRs422Bit);
    if (word.baud) optBaud->select(*word.baud);
    // Edit-only, the window counts as changed from the start, so its close never sends the link on
    // line while the register dialog is open.
    mChanged = !live;
}

// Options 1 and 2 are the two RTS/CTS modes; NONE and XON/XOFF stay available.
void FrmPCConfig::setHardwareHandshakingOffered(bool offered) {
    optHand->option(1)->setEnabled(offered);
    optHand->option(2)->setEnabled(offered);
}

bool FrmPCConfig::confirmDriver(const std::string& driver) {
    const std::string text =
        std::string("WARNING: Changing This Setting Will Result in a Loss of Communication") + vb::CR +
        std::string(20, ' ') + "if the Host Processor is not Converted to " + driver + "." + vb::CR +
        " ARE YOU SURE YOU WANT TO MAKE THIS CHANGE?" + vb::CR +
        " (Click OK to continue or Cancel to undo the change)";
    return platform::MsgBox(text, platform::vbExclamation + platform::vbOKCancel, kTitle) == platform::vbOK;
}

// The window's own selection (not armed) only records the driver; the user's asks first.
void FrmPCConfig::optSerial_Click(int index) {
    if (!mArmed) {
        mArmed = true;
        mSerial = static_cast<int16_t>(index);
        return;
    }
    if (!confirmDriver(index == kRs232 ? "RS-232" : "RS-422")) {
        // The driver chosen before stays.
        mArmed = false;
        // Reselecting runs this handler again disarmed, so it only records the same mSerial and
        // re-arms the window.
        optSerial->select(mSerial);
        return;
    }
    if (index == kRs422) {
        // Switching to RS-422 drops any RTS/CTS choice to NONE, which also sets mHand through the
        // handler.
        const int hand = optHand->selected();
        if (IsHardwareHandshaking(static_cast<int16_t>(hand))) {
            platform::MsgBox(
                "RS-422 does not support hardware handshaking. Handshaking will be turned off. Select "
                "XonXoff (software handshaking) if you wish handshaking to be enabled.",
                platform::vbInformation, "Handshaking Disabled");
            optHand->select(kNoHandshaking);
        }
    }
    setHardwareHandshakingOffered(index == kRs232);
    mSerial = static_cast<int16_t>(index);
}

// Without a chosen speed the modem keeps its own and the PC its own.
int16_t FrmPCConfig::speedCode() const {
    return mBaud ? SpeedCode(*mBaud) : loadedCode_;
}
int16_t FrmPCConfig::pcBaudIndex() const {
    return mBaud ? static_cast<int16_t>(*mBaud + 1) : gPCBaudIndex;
}
int16_t FrmPCConfig::handshaking() const {
    // Without a chosen option the stored S11 is taken, so it counts as unchanged.
    return mHand.value_or(gRegValue[11]);
}

void FrmPCConfig::cmdSet_Click() {
    // Edit-only, the choice only goes into the dialog's edit copy: the modem is not asked.
    if (gConfigTarget != kLiveTarget) {
        setEditOnly();
        return;
    }
    mModemButtons.talk([this] {
        setEnabled(false);
        setMousePointer(Pointer::Hourglass);
        setLive();
    });
}

void FrmPCConfig::setLive() {
    // Cleared first, so a sequence that stops short leaves the window counted as unchanged when it
    // later closes.
    mChanged = false;
    // Another window's exchange may have ended on line while this window stood open.
    EnterCommandMode();
    // The live word always has echo off; a new PC speed alone still runs changeLive even when S3
    // would stay the same.
    const int16_t s3 = SerialWord(speedCode(), mSerial == kRs422, false);
    const int16_t hand = handshaking();
    if ((s3 != gRegValue[3] || gPCBaudIndex != pcBaudIndex()) && !changeLive(s3)) return;
    // A new serial word retests the handshaking over the new settings even when S11 itself is
    // unchanged.
    if ((s3 != gRegValue[3] || hand != gRegValue[11]) && !testHandshaking(hand)) return;
    finish();
    CloseRegisterDialog();
}

void FrmPCConfig::setEditOnly() {
    const int16_t s3 = SerialWord(speedCode(), mSerial == kRs422, mEcho == 1);
    // Only differing values go into gRegNew for the register dialog's Set; here echo comes from
    // the Echo frame.
    if (s3 != gRegValue[3]) gRegNew[3] = s3;
    if (handshaking() != gRegValue[11]) gRegNew[11] = handshaking();
    finish();
}

void FrmPCConfig::finish() {
    // Set before Unload so Form_Unload sees it and leaves the link alone while the register dialog
    // is open.
    mChanged = true;
    Unload();
    setMousePointer(Pointer::Default);
}

// False when the sequence had to stop (the local modem's window has been shown).
bool FrmPCConfig::changeLive(int16_t s3) {
    // S15 goes to 0 before the new serial word; either command unanswered stops the sequence.
    if (!AskLocalModem("ATS15=0", 1.0f, 6) || !AskLocalModem("ATS3=" + vb::Dec(s3), 4.0f, 25)) return false;
    // The value restored at the end of the run keeps the echo on.
    if (gS3Changed) gSavedS3 = vb::Dec(s3 + kEchoBit);
    if (!AskLocalModem("AT&W", 4.0f, 21)) return false;
    // Its reply is not awaited: the port waits kStoredSettingsSeconds, then the user adapts the
    // hardware before the port reopens.
    SendCommand("ATES");
    DelaySeconds(kStoredSettingsSeconds);
    boxWithPointer("Change your hardware configuration to be compatible with " + driverName(s3) +
                       " now. When you are ready click the 'Ok'  button below.",
                   platform::vbInformation, "KestrovinPC");
    return reopenPort(s3);
}

bool FrmPCConfig::reopenPort(int16_t s3) {
    gPCBaudIndex = pcBaudIndex();
    gCommPort = static_cast<int16_t>(mComm + 1);
    ReopenCommPort();
    if (!gPortOpen) {
        // No port, no modem: nothing more may touch the closed port.
        linkEvents().LocalModemLost();
        return false;
    }
    CommPort().input();
    if (!checkModem(0.5f).empty()) return true;
    boxWithPointer(
        "A connection with the modem could not be established. Check your connection and make sure it "
        "is " +
            driverName(s3) +
            " compliant. It is also possible that the selected form of handshaking is not compatible "
            "with the setup. After checking your configuration, click 'Ok' to proceed and perform the "
            "handshaking test. If a connection with the modem cannot be established you will be forced "
            "to exit KestrovinPC.",
        platform::vbExclamation, "Connection Failure");
    // This second check's reply is not examined: the handshaking test that follows decides, so
    // this path still returns true.
    checkModem(1.0f);
    return true;
}

// The chosen handshaking, else the previous one, else none; false when the local modem fell silent.
bool FrmPCConfig::testHandshaking(int16_t hand) {
    // Port first, then the modem; the ATS11 reply is waited for but not checked, and the AT after
    // it must bring OK.
    setPortHandshaking(hand);
    SendCommand("ATS11=" + vb::Dec(hand));
    WaitForResponse(1.0f, 2);
    if (!holdsOK(checkModem(0.5f))) {
        boxWithPointer(
            "The selected form of handshaking is incompatible with the current hardware configuration. "
            "Check the handshaking line in the cable connecting the computer to the modem to make sure "
            "it is working properly.",
            platform::vbExclamation, "Handshaking Error");
        // Falls back to the handshaking the modem held when the window loaded, on both port and
        // modem.
        const int16_t previous = gRegValue[11];
        setPortHandshaking(previous);
        DelaySeconds(kHandshakeSettleSeconds);
        if (!AskLocalModem("ATS11=" + vb::Dec(previous), 4.0f, 2)) return false;
        // Still no OK: both sides go to NONE, with no further check before storing.
        if (!holdsOK(checkModem(0.5f))) {
            setMousePointer(Pointer::Hourglass);
            platform::MsgBox(
                "The previous handshaking setting no longer works with the new configuration. "
                "Handshaking will now be turned off.",
                platform::vbExclamation, "Handshaking Error");
            setMousePointer(Pointer::Default);
            setPortHandshaking(kNoHandshaking);
            if (!AskLocalModem("ATS11=0", 4.0f, 2)) return false;
        }
    }
    // AT&W stores whichever handshaking stayed; true only when it was answered.
    return AskLocalModem("AT&W", 2.0f, 21).has_value();
}

// A close in the middle of a SET would return the modem on line under its commands: it waits for the
// SET's end.
bool FrmPCConfig::Form_QueryUnload(int reason) {
    return HoldUnloadWhileModemBusy(*this, reason);
}

bool FrmPCConfig::Form_Unload() {
    mModemButtons.stopFollowing();
    EnableMainWindow(true);
    // At the end of the run the restore has left the modem in command mode, and the port closes next.
    if (MainWindowClosing()) return false;
    // Back on line when no register dialog is open, or when one is open but hidden and this window
    // changed nothing; otherwise the register dialog's close decides.
    if (!gConfigOpen || (!RegisterDialogShown() && !mChanged)) TalkToModemFromHere(GoOnline);
    return false;
}

FrmPCConfig& frmPCConfig() {
    return gSlot.get();
}
bool frmPCConfigLoaded() {
    return gSlot.loaded();
}

#include "shell/startup.h"

#include <QLineEdit>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "config/frequency_band.h"
#include "config/frm_comm.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/packet_bytes.h"
#include "link/register_image.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/battery.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_retry.h"
#include "shell/local_detect.h"
#include "shell/remote_contact.h"
#include "shell/terminal_pane.h"

namespace {

constexpr const char* kBoxTitle = "Kestrovin PC";

bool Holds(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// One command whose reply is taken after a fixed pause, as received.
std::optional<std::string> AskAndRead(const std::string& command, float seconds) {
    SendCommand(command);
    std::string reply = WaitAndReadPort(seconds);
    if (LocalModemLost(reply)) return std::nullopt;
    return reply;
}

// The leading number of a register text, rounded as every register read is.
int16_t RegNumber(int reg) {
    return vb::CInt(vb::Val(gRegText[reg].str()));
}

void LockMainWindow() {
    gOnLine = false;
    platform::setMousePointer(platform::Pointer::Hourglass);
    ShowMenuState(MenuMode::Starting);
}

// Sends the escape and listens for it: a modem in command mode with echo on repeats it.
void ProbeLocalModem(FrmMain& m) {
    gLocalModemFound = false;
    for (int round = 0; round < 2; ++round) {
        m.MSComm1->output("+++");
        NoteModemMode(ModemMode::Command);
        m.terminalPane().show(PaneText::Appended, "+++");
        if (Holds(WaitAndReadPort(0.1f), "++")) {
            DetectLocalModem();
            return;
        }
        SendCommand("AT");
        if (Holds(WaitForResponse(0.5f, 6), "OK")) {
            gLocalModemFound = true;
            return;
        }
    }
}

bool CheckCoprocessor() {
    if (!AskLocalModem("ATS10=255", 0.5f, 8)) return false;
    if (RegNumber(9) == 1) {
        gLocalS09Flag = true;
        return true;
    }
    const auto banner = AskAndRead("ATS9=1", 5.0f);
    if (!banner) return false;
    if (*banner == "\r\ncoprocessor ver 1.5\r\n>") gLocalS09Flag = true;
    return true;
}

bool TakePacketSize() {
    if (const auto bytes = PacketBytes(RegNumber(12))) {
        gPacketBytes = *bytes;
        return true;
    }
    // The modem gets code 3 back. Its reply is taken here, or the band query would read it as its own.
    if (!AskLocalModem("ATS12=003", 0.5f, 8)) return false;
    gPacketBytes = kPacketBytes[kStandardPacketCode];
    return true;
}

void CheckFirmware() {
    const std::string& s0 = gRegText[0].str();
    const int16_t major = vb::CInt(vb::Val(vb::Left(s0, 2)));
    const int16_t minor = vb::CInt(vb::Val(vb::Right(s0, 1)));
    gModemVersion = vb::Dec(major) + "." + vb::Dec(minor);
    if (major >= 5) return;
    platform::setMousePointer(platform::Pointer::Default);
    platform::MsgBox("Modem Version" + vb::Str(major) + "." + vb::Dec(minor) + " has been detected" +
                         " and is not fully compatible with this version of Kestrovin PC" + vb::vbCrLf +
                         "It is reccomended that all modem firmware be upgraded to version 5.0 or higher",
                     platform::vbExclamation, kBoxTitle);
}

bool TakeRegisterImage(FrmMain& m) {
    // An S4 that is no number leaves the bit rate as it was.
    if (const auto s4 = vb::Number(gRegText[4].str())) {
        // The up-down holds the valid indexes; the stored index follows it so no table is read outside.
        m.UpDown2[0]->setValue(vb::CInt(*s4) - 1);
        gBaudIndex[1] = static_cast<int16_t>(m.UpDown2[0]->value());
    }
    m.lblBaud[0]->setForeColor(platform::kBlack);

    gRemoteId = RegNumber(14);
    m.UpDown1->setValue(gRemoteId);
    gNewRemoteId = gRemoteId;

    const int16_t power = RegNumber(6);
    gPowerLevel[1] = power;
    m.UpDown3[0]->setValue(power);
    gNewPower = power;
    gLocalPower = power;
    m.lblPower[0]->setForeColor(platform::kBlack);

    if (!TakePacketSize()) return false;
    gLocalAddress = RegNumber(18);
    m.cmdUndo->setEnabled(false);
    CheckFirmware();
    return true;
}

// The S24 code in a reply such as "S24=056", or at the start of a bare "056".
int16_t BandCode(const std::string& reply) {
    const std::size_t eq = reply.find('=');
    return vb::CInt(vb::Val(eq == std::string::npos ? reply : reply.substr(eq + 1)));
}

bool ReadBand(FrmMain& m) {
    const auto reply = AskLocalModem("ATS24?", 1.0f, 8);
    if (!reply) return false;
    const int16_t code = BandCode(*reply);
    const auto band = BandByCode(code);
    gFreqBand = band ? band->band : int16_t{0};
    if (band) m.StatusBar1->setPanel(3, band->panel);
    return true;
}

bool SetFixedRegisters() {
    if (!AskLocalModem("ATS5=0", 0.5f, 8)) return false;
    gSavedS13 = gRegText[13].str();
    gSavedS11 = gRegText[11].str();
    for (const char* command : {"ATS13=2", "ATS15=0", "ATS17=1", "ATS19=0"})
        if (!AskLocalModem(command, 0.5f, 8)) return false;
    return true;
}

struct FlowChoice {
    int16_t flowControl;
    int handshaking;  // 0 none, 1 XON/XOFF, 2 RTS/CTS
    bool check;
};

// From the serial register (RS-422 and echo bits set aside) and the flow-control register.
FlowChoice ChooseFlowControl(int s3, int s11) {
    if (s3 >= 8) return s11 >= 3 ? FlowChoice{3, 1, true} : FlowChoice{0, 0, false};
    if (s11 < 2) return {1, 2, true};
    if (s11 == 2) return {2, 2, true};
    return {3, 1, true};
}

bool AnswersAT() {
    SendCommand("AT");
    return Holds(WaitForResponse(0.5f, 6), "OK");
}

bool SetFlowControl(FrmMain& m) {
    const FlowChoice choice = ChooseFlowControl(RegNumber(3) % 128, RegNumber(11));
    gFlowControl = choice.flowControl;
    m.MSComm1->setHandshaking(choice.handshaking);
    if (choice.check && !AnswersAT()) {
        gFlowControl = 0;
        m.MSComm1->setHandshaking(0);
    }
    if (!AnswersAT()) {
        frmNoLocal().ShowModal();
        return false;
    }
    return AskLocalModem("ATS11=" + vb::Dec(gFlowControl), 0.5f, 8) && AskLocalModem("AT&W", 2.0f, 21);
}

bool CheckBatteryAndInput() {
    auto voltage = AskAndRead("ATV", 2.0f);
    if (!voltage) return false;
    ParseBatteryVoltage(*voltage, 0);
    CheckInputSignal();
    gConfigTarget = 1;
    return true;
}

// Rates above index 7 need the coprocessor on the receiving side.
constexpr int kHighestPlainIndex = 7;
constexpr int16_t kFallbackIndex = 4;  // 800 bit/s, sent as S4 = 5

// side 0 the local modem, 1 the remote unit; the modem already holds the rate.
void TakeFallbackRate(FrmMain& m, int side) {
    m.UpDown2[side]->setValue(kFallbackIndex);
    gBaudIndex[side + 1] = kFallbackIndex;
    m.lblBaud[side]->setForeColor(platform::kBlack);
    GoOnline();
}

bool LimitLocalRate(FrmMain& m) {
    platform::MsgBox(vb::Concat("Local modem set to transmit high speed", vb::vbCrLf,
                                "modulation.  Remote modem is not DXQ-460", vb::vbCrLf,
                                "series with coprocessor. Setting local to", vb::vbCrLf, "800 bits/sec"));
    EnterCommandMode();
    if (!AskLocalModem("ATS4=5", 2.0f, 21) || !AskLocalModem("AT&W", 3.0f, 21)) return false;
    TakeFallbackRate(m, 0);
    return true;
}

// Writing the remote unit's fallback rate: its reply time beyond the remote time-out.
constexpr float kFallbackMarginSeconds = 5.0f;

// False when the remote unit was silent: its window has taken over.
bool LimitRemoteRate(FrmMain& m) {
    platform::MsgBox(vb::Concat("Remote modem set to transmit high speed", vb::vbCrLf,
                                "modulation.  Local modem is not DXQ-460", vb::vbCrLf,
                                "series with coprocessor. Setting remote to", vb::vbCrLf, "800 bits/sec"));
    EnterCommandMode();
    // This line has always gone out in lower case.
    if (!AskRemoteUnit("atec" + vb::Dec(gRemoteId) + ":ew4=5", gRemoteTimeout + kFallbackMarginSeconds, 145))
        return false;
    TakeFallbackRate(m, 1);
    return true;
}

// False when a modem fell silent.
bool EnforceCoprocessorLimit(FrmMain& m) {
    if (!gRemoteS09Flag && m.UpDown2[0]->value() > kHighestPlainIndex && !LimitLocalRate(m)) return false;
    if (!gLocalS09Flag && m.UpDown2[1]->value() > kHighestPlainIndex) return LimitRemoteRate(m);
    return true;
}

void Welcome(FrmMain& m) {
    gBaudIndex[2] = static_cast<int16_t>(m.UpDown2[1]->value());
    m.lblbaud2->setCaption(gLocalS09Flag ? "15360" : "2400");
    m.lblbaud3->setCaption(gRemoteS09Flag ? "15360" : "2400");

    m.terminalPane().show(PaneText::Appended, vb::Concat(vb::vbCrLf, "Welcome to KestrovinPC!", vb::vbCrLf));
    for (bool* flag : {&gEditsPending, &gLocalBaudDirty, &gRemoteBaudDirty, &gRemoteIdDirty,
                       &gLocalPowerDirty, &gRemotePowerDirty})
        *flag = false;
    m.cmdUndo->setEnabled(false);
}

void AbandonStartup() {
    platform::MsgBox("PC Comm Port Failure", platform::vbExclamation, kBoxTitle);
    if (frmCommLoaded()) frmComm().Unload(platform::vbFormCode);
    frmMain().Unload(platform::vbFormCode);
}

void OfferRetry(FrmMain& m) {
    m.StatusBar1->setPanel(1, "DEMO");
    ShowMenuState(MenuMode::Demo);
    frmRetry().ShowModal();
}

// From the register dump to the local modem ready for the run; false when it fell silent.
bool PrepareLocalModem(FrmMain& m) {
    m.StatusBar1->setPanel(1, "COM" + vb::Str(gCommPort));
    m.StatusBar1->setPanel(2, "INITIALIZING");
    const auto dump = AskLocalModem("ATS?", 3.0f, 216);
    if (!dump) return false;
    ParseSRegisterDump(*dump);
    return CheckCoprocessor() && TakeRegisterImage(m) && ReadBand(m) && SetFixedRegisters() &&
           SetFlowControl(m) && CheckBatteryAndInput();
}

// Asks for the remote ID; false when the user chose release tones only.
bool SelectRemote(FrmMain& m) {
    frmIDSelect().txtID->setText(QString::number(gRemoteId));
    frmIDSelect().ShowModal();
    return !m.RlsOnly;
}

}  // namespace

namespace {

const char kStartUpStep = 0;

void RunStartup() {
    if (!gPortOpen) {
        AbandonStartup();
        return;
    }
    FrmMain& m = frmMain();
    LockMainWindow();
    ProbeLocalModem(m);
    if (!gLocalModemFound) {
        OfferRetry(m);
        return;
    }
    if (!PrepareLocalModem(m) || !SelectRemote(m)) return;
    DetectRemoteModem();
    if (!EnforceCoprocessorLimit(m)) return;
    Welcome(m);
}

}  // namespace

void InitializeModems() {
    {
        // The start-up speaks to the modem before anything else can.
        const HolderStep startUp(&kStartUpStep);
        RunStartup();
    }
    // However the start-up ended (on line, local-only, without a modem), a close asked for meanwhile runs
    // now.
    CarryOutHeldActions();
}

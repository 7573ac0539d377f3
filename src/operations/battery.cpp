#include "operations/battery.h"

#include <functional>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/remote_status.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

constexpr float kLocalLowBatt = 16.0f;
// The status re-query of a voltage reply waits this plus 5 s, and parses with it as the time-out.
constexpr float kRequeryTimeout = 2.0f;
// What a local voltage label shows when the modem's reply carried no value.
constexpr const char* kUnreadableVoltage = "--.-V";
// How often the remote check's first wait, which processes no window events, looks at the port.
constexpr int kPollMs = 10;

platform::Label& VoltageLabel(int16_t side) {
    return *frmMain().lblBatt[side == kLocalSide ? 1 : 3];
}
float LowBattThreshold(int16_t side) {
    return side == kLocalSide ? kLocalLowBatt : gRemoteLowBatt;
}

// The transmit voltage: the number between the second "=" and the "V" that closes it; 0 when either is
// missing. Without a "V" after the first "=", the second "=" is the first one again.
double TransmitVoltage(const std::string& reply) {
    const long firstV = vb::InStr(reply, "V", vb::InStr(reply, "=") + 1);
    const long second = vb::InStr(reply, "=", firstV + 1);
    const long closing = second > 0 ? vb::InStr(reply, "V", second + 1) : 0;
    return closing > 0 ? vb::Val(vb::Mid(reply, second + 1, closing - second - 1)) : 0.0;
}

// Judges the voltage a check has just shown: red and a warning when low, black otherwise.
void JudgeVoltage(int16_t side) {
    platform::setMousePointer(platform::Pointer::Default);
    platform::Label& label = VoltageLabel(side);
    const double volts = vb::Val(label.caption());
    if (volts < LowBattThreshold(side)) {
        label.setForeColor(platform::kRed);
        platform::MsgBox(
            std::string(vb::vbCrLf) + vb::vbCrLf + "XMIT Voltage = " + vb::Format(volts, "0.0") + vb::CR,
            platform::vbInformation, "Low Battery Warning");
    } else {
        label.setForeColor(platform::kBlack);
    }
}

// Polls the port until `count` characters wait; false once a poll finds the deadline passed at the
// previous poll (so the first poll never times out). `pause` runs between polls.
bool WaitForCount(platform::SerialControl& port, int count, double deadline,
                  const std::function<void()>& pause) {
    bool sampled = false;
    double lastSample = 0;
    while (port.inBufferCount() < count) {
        if (sampled && lastSample > deadline) return false;
        lastSample = platform::clock().monotonic();
        sampled = true;
        pause();
    }
    return true;
}

// Up to `count` of the waiting characters, as received.
std::string ReadUpTo(platform::SerialControl& port, int count) {
    port.setInputLen(count);
    std::string text = port.input();
    port.setInputLen(0);
    return text;
}

void ShowBusy(const char* text) {
    platform::MsgBox(text, platform::vbExclamation, "Modem Busy");
}

}  // namespace

VoltageReading ReadBatteryVoltage(const std::string& reply, int16_t side) {
    if (vb::InStr(reply, "Too busy") > 0) return VoltageReading::TooBusy;
    platform::Label& label = VoltageLabel(side);
    if (vb::InStr(reply, "=") == 0) {
        if (side == kLocalSide) {
            // A local reply tells nothing about the remote unit, which may not even be chosen yet.
            label.setCaption(kUnreadableVoltage);
            label.setForeColor(platform::kBlack);
            return VoltageReading::Unreadable;
        }
        std::string status;
        return RequeryRemoteStatus(status, kRequeryTimeout, kRequeryTimeout) ? VoltageReading::Shown
                                                                             : VoltageReading::Silent;
    }
    const double volts = TransmitVoltage(reply);
    label.setCaption(vb::Format(volts, "0.0") + "V");
    if (volts < LowBattThreshold(side)) label.setForeColor(platform::kRed);
    return VoltageReading::Shown;
}

bool ParseBatteryVoltage(const std::string& reply, int16_t side) {
    return ReadBatteryVoltage(reply, side) != VoltageReading::TooBusy;
}

void CheckLocalBattery() {
    EnterCommandMode();
    SendCommand("ATV");
    const std::string reply = WaitAndReadPort(1.0f);
    if (LocalModemLost(reply)) return;
    switch (ReadBatteryVoltage(reply, kLocalSide)) {
        case VoltageReading::TooBusy:
            ShowBusy("The modem is too busy to make this measurement. Please try again.");
            break;
        case VoltageReading::Shown:
            JudgeVoltage(kLocalSide);
            break;
        case VoltageReading::Unreadable:
        case VoltageReading::Silent:
            break;
    }
    GoOnline();
}

void CheckRemoteBattery() {
    EnterCommandMode();
    frmMain().StatusBar1->setPanel(2, "WAITING FOR RESPONSE");
    SendCommand("AT$V" + vb::Dec(gRemoteId));
    const double deadline = platform::clock().monotonic() + gRemoteTimeout + 1.0;
    platform::SerialControl& port = *frmMain().MSComm1;

    // The head of the reply tells how long the rest is; this wait keeps the window events waiting.
    if (!WaitForCount(port, 5, deadline, [] { platform::Sleep(kPollMs); })) {
        frmNoLocal().ShowModal();
        return;
    }
    std::string reply = ReadUpTo(port, 5);
    const bool remoteSilent = vb::InStr(reply, "Res") > 0;  // "Response Not Received"
    const int rest = remoteSilent ? 21 : vb::InStr(reply, "Rem") > 0 ? 58 : 27;
    const bool complete = WaitForCount(port, rest, deadline, platform::DoEvents);
    reply += ReadUpTo(port, rest);
    frmMain().txtTerminal->append(reply);
    if (remoteSilent || !complete) {
        ShowNoRemote();
        return;
    }

    switch (ReadBatteryVoltage(reply, kRemoteSide)) {
        case VoltageReading::TooBusy:
            ShowBusy("The remote modem was too busy to make this measurement. Please try again.");
            frmMain().txtTerminal->append(ReadUpTo(port, 3));
            break;
        case VoltageReading::Silent:
            return;
        case VoltageReading::Shown:
        case VoltageReading::Unreadable:
            JudgeVoltage(kRemoteSide);
            break;
    }
    GoOnline();
}

void ShowModemVersion() {
    EnterCommandMode();
    SendCommand("ATI");
    std::string reply = WaitForResponse(2.0f, 27);
    if (LocalModemLost(reply)) return;
    // The rest up to the prompt, one character at a time; a silent modem has had its window.
    while (vb::InStr(reply, ">") == 0) {
        const std::string next = ReadCharacters(1);
        if (next.empty()) return;
        reply += next;
    }
    platform::setMousePointer(platform::Pointer::Default);
    // The version text lies between the reply's first three characters and its last one, the prompt.
    const long length = static_cast<long>(reply.size()) - 4;
    platform::MsgBox(length > 0 ? vb::Mid(reply, 4, length) : "", platform::vbInformation, "Modem Version");
    GoOnline();
}

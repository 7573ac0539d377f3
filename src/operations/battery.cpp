#include "operations/battery.h"

#include "link/command_exchange.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/remote_status.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"

namespace {

constexpr float kLocalLowBatt = 16.0f;
// The status re-query of a voltage reply waits this plus 5 s, and parses with it as the time-out.
constexpr float kRequeryTimeout = 2.0f;
// What a local voltage label shows when the modem's reply carried no value.
constexpr const char* kUnreadableVoltage = "--.-V";
// The remote check's reply may take the remote time-out and this much more.
constexpr double kRemoteBatteryMarginSeconds = 1.0;
// The version text is a line or two: a modem still sending without its prompt after this long is sending
// something else.
constexpr double kVersionRestSeconds = 10.0;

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
    const double volts = vb::Val(ShownVoltageText(side));
    const bool low = volts < LowBattThreshold(side);
    ShowVoltageLow(side, low);
    if (low) {
        platform::MsgBox(
            vb::Concat(vb::vbCrLf, vb::vbCrLf, "XMIT Voltage = ", vb::Format(volts, "0.0"), vb::CR),
            platform::vbInformation, "Low Battery Warning");
    }
}

void ShowBusy(const char* text) {
    platform::MsgBox(text, platform::vbExclamation, "Modem Busy");
}

}  // namespace

VoltageReading ReadBatteryVoltage(const std::string& reply, int16_t side) {
    if (vb::InStr(reply, "Too busy") > 0) return VoltageReading::TooBusy;
    if (vb::InStr(reply, "=") == 0) {
        if (side == kLocalSide) {
            // A local reply tells nothing about the remote unit, which may not even be chosen yet.
            ShowVoltageText(side, kUnreadableVoltage);
            ShowVoltageLow(side, false);
            return VoltageReading::Unreadable;
        }
        std::string status;
        return RequeryRemoteStatus(status, kRequeryTimeout, kRequeryTimeout) ? VoltageReading::Shown
                                                                             : VoltageReading::Silent;
    }
    const double volts = TransmitVoltage(reply);
    ShowVoltageText(side, vb::Format(volts, "0.0") + "V");
    if (volts < LowBattThreshold(side)) ShowVoltageLow(side, true);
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
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand("AT$V" + vb::Dec(gRemoteId));
    const double deadline = platform::clock().monotonic() + gRemoteTimeout + kRemoteBatteryMarginSeconds;

    // The head of the reply tells how long the rest is; this wait keeps the window events waiting.
    if (!WaitForCharacters(5, deadline, PollPause::Quiet)) {
        linkEvents().LocalModemLost();
        return;
    }
    std::string reply = ReadUpTo(5);
    const bool remoteSilent = vb::InStr(reply, "Res") > 0;  // "Response Not Received"
    const int rest = remoteSilent ? 21 : vb::InStr(reply, "Rem") > 0 ? 58 : 27;
    const bool complete = WaitForCharacters(rest, deadline);
    reply += ReadUpTo(rest);
    AppendToTerminal(reply);
    if (remoteSilent || !complete) {
        ShowNoRemote();
        return;
    }

    switch (ReadBatteryVoltage(reply, kRemoteSide)) {
        case VoltageReading::TooBusy:
            ShowBusy("The remote modem was too busy to make this measurement. Please try again.");
            AppendToTerminal(ReadUpTo(3));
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
    const double deadline = platform::clock().monotonic() + kVersionRestSeconds;
    while (vb::InStr(reply, ">") == 0) {
        if (platform::clock().monotonic() > deadline) {
            platform::setMousePointer(platform::Pointer::Default);
            platform::MsgBox("The modem's version could not be read.", platform::vbExclamation,
                             "Modem Version");
            GoOnline();
            return;
        }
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

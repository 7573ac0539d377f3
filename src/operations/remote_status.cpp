#include "operations/remote_status.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/battery.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "transfer/remote_buffer.h"

namespace {

enum class Parsed { Good, Garbled, Silent };

// The status query and its reply's time beyond the remote time-out.
constexpr float kStatusMarginSeconds = 5.0f;
std::string StatusQuery() {
    return RemoteCommand(gRemoteId, ",EQ");
}

// Pointing the remote unit at this modem, and its margin.
constexpr float kRepointMarginSeconds = 5.0f;

// Reads the tagged fields of a status reply in their fixed order: each tag is searched from one past
// where the previous one began, and its value is the number in a fixed count of characters after it.
class FieldReader {
  public:
    FieldReader(const std::string& reply, long previousTag) : reply_(reply), previous_(previousTag) {}

    // The field's value, or nothing when the tag is missing or the value lies outside lo..hi.
    std::optional<double> next(std::string_view tag, long width, double lo = -kAny, double hi = kAny) {
        const long at = vb::InStr(reply_, tag, previous_ + 1);
        if (at == 0) return std::nullopt;
        previous_ = at;
        const double value = vb::Val(vb::Mid(reply_, at + static_cast<long>(tag.size()), width));
        if (value < lo || value > hi) return std::nullopt;
        return value;
    }

  private:
    static constexpr double kAny = std::numeric_limits<double>::infinity();
    const std::string& reply_;
    long previous_;
};

// The remote's own check of the reply, when it sent one.
bool CrcPasses(const std::string& reply) {
    const long at = vb::InStr(reply, "CRC:");
    return at == 0 || vb::Mid(reply, at + 4, 4) == "PASS";
}

// A value the modem reported is stored before its up-down moves, so the change handling finds no edit of
// the user's.
void TakeRemoteBitRate(int16_t index) {
    gBaudIndex[2] = index;
    ShowRemoteBitRate(index);
}

void TakeRemotePower(int16_t level) {
    gPowerLevel[2] = level;
    gRemotePower = level;
    ShowRemotePower(level);
}

// The remote reports to another modem: make it report to this one.
bool RepointRemote(float timeout) {
    SendCommand(RemoteCommand(gRemoteId, ",EW14=" + vb::Dec(gLocalAddress)));
    return !NoAnswer(WaitForResponse(timeout + kRepointMarginSeconds, 145));
}

// Takes each field as soon as it is read and accepted; a later garbled field does not undo earlier ones.
Parsed ApplyStatusFields(const std::string& reply, float timeout) {
    if (!CrcPasses(reply)) return Parsed::Garbled;
    const long hash = vb::InStr(reply, "#");
    if (hash > 0 && ReadBatteryVoltage(vb::Left(reply, hash - 1), kRemoteSide) == VoltageReading::Silent)
        return Parsed::Silent;

    const StatusFields fields = ReadStatusFields(reply);
    if (!fields.bufferBytes) return Parsed::Garbled;
    ShowBufferFill(*fields.bufferBytes / gLoggerCapacity * 100);
    if (!fields.rateIndex) return Parsed::Garbled;
    TakeRemoteBitRate(*fields.rateIndex);
    if (!fields.powerLevel) return Parsed::Garbled;
    TakeRemotePower(*fields.powerLevel);
    if (!fields.partner) return Parsed::Garbled;
    if (*fields.partner != gLocalAddress && !RepointRemote(timeout)) return Parsed::Silent;
    if (!fields.loggerOn) return Parsed::Garbled;
    ShowDataloggerSwitch(*fields.loggerOn);
    if (!fields.coprocessor) return Parsed::Garbled;
    if (*fields.coprocessor) gRemoteS09Flag = true;
    if (!fields.agc || !fields.speedKnots) return Parsed::Garbled;
    ShowRelativeSpeed(*fields.speedKnots);
    ShowSignalLevel(*fields.agc);
    return Parsed::Good;
}

}  // namespace

StatusFields ReadStatusFields(const std::string& reply) {
    StatusFields f;
    FieldReader field(reply, vb::InStr(reply, "#"));
    f.bufferBytes = field.next("=", 8, 0, gLoggerCapacity);
    if (!f.bufferBytes) return f;
    // S04 holds the bit-rate index plus one.
    const auto rate = field.next("S04=", 2, 2, BaudRateTable::upper() + 1);
    if (!rate) return f;
    f.rateIndex = vb::CInt(*rate - 1);
    const auto power = field.next("S06=", 2, 1, 8);
    if (!power) return f;
    f.powerLevel = vb::CInt(*power);
    f.partner = field.next("S14=", 2, 0, 99);
    if (!f.partner) return f;
    const auto logger = field.next("S15=", 2, 0, 2);
    if (!logger) return f;
    f.loggerOn = *logger == 2;
    const auto coprocessor = field.next("S09=", 2, 0, 1);
    if (!coprocessor) return f;
    f.coprocessor = *coprocessor > 0;
    const auto agc = field.next("AGC:", 2);
    if (!agc) return f;
    f.agc = vb::CInt(*agc);
    f.speedKnots = field.next("SPD:", 5);
    return f;
}

void GetRemoteStatus() {
    const float timeout = gRemoteTimeout;
    ShowVoltageText(kRemoteSide, "");
    EnterCommandMode();
    gRemoteFound = false;
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand(StatusQuery());
    std::string reply = WaitForResponse(timeout + kStatusMarginSeconds, 200);
    if (NoAnswer(reply) || !ParseRemoteStatus(reply, timeout)) return;

    gRemoteFound = true;
    gShowBufferMsg = false;
    CheckRemoteBuffer(timeout, gShowBufferMsg);
    if (gNoRemoteResponse) {
        gNoRemoteResponse = false;
        return;
    }
    platform::MsgBox("Remote Modem Status has been Updated", platform::vbInformation, "Get Remote Status");
    GoOnline();
}

bool ParseRemoteStatus(std::string& reply, float timeout) {
    switch (ApplyStatusFields(reply, timeout)) {
        case Parsed::Good:
            gStatusRetry = false;
            return true;
        case Parsed::Silent:
            return false;
        case Parsed::Garbled:
            break;
    }
    // S7 of the modem read last, taken as seconds; a garbled text as the nearest S7 a modem holds.
    return RequeryRemoteStatus(reply, static_cast<float>(BoundedS7(vb::Val(gRegText[7].str()))), timeout);
}

bool RequeryRemoteStatus(std::string& reply, float waitSeconds, float parseTimeout) {
    if (gStatusRetry) {
        gStatusRetry = false;
        platform::MsgBox(
            "Errors Found in Transmission from Remote Modem, Try Restarting KestrovinPC\r"
            "KestrovinPC Will Now Close",
            platform::vbSystemModal + platform::vbExclamation, "Remote Transmission Error");
        platform::EndProgram();
    }
    gStatusRetry = true;
    SendCommand(StatusQuery());
    reply = WaitForResponse(waitSeconds + kStatusMarginSeconds, 200);
    return !NoAnswer(reply) && ParseRemoteStatus(reply, parseTimeout);
}

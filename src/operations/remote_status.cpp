#include "operations/remote_status.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/battery.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_main.h"
#include "shell/link_displays.h"
#include "transfer/remote_buffer.h"

namespace {

// The signal bar runs from 0 (no signal) to this, reached at an AGC of 0.

enum class Parsed { Good, Garbled, Silent };

std::string StatusQuery() {
    return "ATEC" + vb::Dec(gRemoteId) + ",EQ";
}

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
// the user's. The handling runs even when the value did not change: the label may have been emptied for
// a new unit, and an earlier edit of the same value is no longer pending.
void ShowRemoteBitRate(int16_t index) {
    FrmMain& f = frmMain();
    gBaudIndex[2] = index;
    f.UpDown2[1]->setValue(index);
    f.UpDown2_Change(1);
    f.lblBaud[1]->setForeColor(platform::kBlack);
}

void ShowRemotePower(int16_t level) {
    FrmMain& f = frmMain();
    gPowerLevel[2] = level;
    gRemotePower = level;
    f.UpDown3[1]->setValue(level);
    f.UpDown3_Change(1);
    f.lblPower[1]->setForeColor(platform::kBlack);
}

// The remote reports to another modem: make it report to this one.
bool RepointRemote(float timeout) {
    SendCommand("ATEC" + vb::Dec(gRemoteId) + ",EW14=" + vb::Dec(gLocalAddress));
    return !NoAnswer(WaitForResponse(timeout + 5.0f, 145));
}

void ShowDataloggerSwitch(double value) {
    const bool on = value == 2;
    frmMain().mnuDataloggerDisable->setEnabled(on);
    frmMain().mnuDataloggerEnable->setEnabled(!on);
}

// Takes each field as soon as it is read and accepted; a later garbled field does not undo earlier ones.
Parsed ApplyStatusFields(const std::string& reply, float timeout) {
    if (!CrcPasses(reply)) return Parsed::Garbled;
    const long hash = vb::InStr(reply, "#");
    if (hash > 0 && ReadBatteryVoltage(vb::Left(reply, hash - 1), kRemoteSide) == VoltageReading::Silent)
        return Parsed::Silent;

    FieldReader field(reply, hash);
    const auto bytes = field.next("=", 8, 0, gLoggerCapacity);
    if (!bytes) return Parsed::Garbled;
    ShowBufferFill(*bytes / gLoggerCapacity * 100);

    // S04 holds the bit-rate index plus one.
    const auto rate = field.next("S04=", 2, 2, BaudRateTable::upper() + 1);
    if (!rate) return Parsed::Garbled;
    ShowRemoteBitRate(vb::CInt(*rate - 1));

    const auto power = field.next("S06=", 2, 1, 8);
    if (!power) return Parsed::Garbled;
    ShowRemotePower(vb::CInt(*power));

    const auto partner = field.next("S14=", 2, 0, 99);
    if (!partner) return Parsed::Garbled;
    if (*partner != gLocalAddress && !RepointRemote(timeout)) return Parsed::Silent;

    const auto logger = field.next("S15=", 2, 0, 2);
    if (!logger) return Parsed::Garbled;
    ShowDataloggerSwitch(*logger);

    const auto coprocessor = field.next("S09=", 2, 0, 1);
    if (!coprocessor) return Parsed::Garbled;
    if (*coprocessor > 0) gRemoteS09Flag = true;

    const auto agc = field.next("AGC:", 2);
    if (!agc) return Parsed::Garbled;
    const auto speed = field.next("SPD:", 5);
    if (!speed) return Parsed::Garbled;
    ShowRelativeSpeed(*speed);
    ShowSignalLevel(vb::CInt(*agc));
    return Parsed::Good;
}

}  // namespace

void GetRemoteStatus() {
    const float timeout = gRemoteTimeout;
    frmMain().lblBatt[3]->setCaption("");
    EnterCommandMode();
    gRemoteFound = false;
    frmMain().StatusBar1->setPanel(2, "WAITING FOR RESPONSE");
    SendCommand(StatusQuery());
    std::string reply = WaitForResponse(timeout + 5.0f, 200);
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
    // S7 of the modem read last, taken as seconds.
    return RequeryRemoteStatus(reply, static_cast<float>(vb::Val(gRegText[7].str())), timeout);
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
    reply = WaitForResponse(waitSeconds + 5.0f, 200);
    return !NoAnswer(reply) && ParseRemoteStatus(reply, parseTimeout);
}

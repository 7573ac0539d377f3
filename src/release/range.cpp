#include "release/range.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "release/burn_wire_watch.h"
#include "release/frm_range.h"

namespace {

// The modem reports the range in metres as if sound travelled at this speed.
constexpr float kNominalSoundSpeed = 1500.0f;
constexpr long kRangeFieldLength = 5;
// The range command's reply time beyond the remote time-out.
constexpr float kRangeMarginSeconds = 0.5f;

struct RangeUnit {
    float (*fromMetres)(float);
    const char* picture;
    const char* suffix;
};

// Indexed by gRangeUnits. The conversions stay in single precision: the shown roundings depend on it.
constexpr std::array<RangeUnit, 5> kRangeUnits{{
    {[](float m) { return m / 1000.0f; }, "0.000", " km"},
    {[](float m) { return m; }, "0.0", " m"},
    {[](float m) { return m * 0.00062137f; }, "0.00", " miles"},
    {[](float m) { return m / 0.3048f; }, "0.0", " ft"},
    {[](float m) { return m / 1852.0f; }, "0.00", " Naut. miles"},
}};

bool holdsAnyCase(const std::string& text, const std::string& phrase) {
    return vb::InStr(vb::UCase(text), vb::UCase(phrase)) > 0;
}

// The reply so far, upper-cased, and whatever else arrives within one more second.
std::string withLateCharacters(const std::string& reply) {
    return vb::UCase(reply) + WaitAndReadPort(1.0f);
}

// A garbled field such as "9E+99" is beyond single precision; it is then shown as received, like a
// field in an unknown unit, instead of overflowing.
std::string rangeText(const std::string& field) {
    const auto unit = static_cast<std::size_t>(gRangeUnits);
    const double metresAtNominal = vb::Val(field);
    if (gRangeUnits < 0 || unit >= kRangeUnits.size() ||
        !(std::abs(metresAtNominal) <= std::numeric_limits<float>::max())) {
        return field;
    }
    const float metres = static_cast<float>(metresAtNominal) * gSoundSpeed / kNominalSoundSpeed;
    const float value = kRangeUnits[unit].fromMetres(metres);
    if (!std::isfinite(value)) return field;
    return vb::Format(value, kRangeUnits[unit].picture) + kRangeUnits[unit].suffix;
}

// The remote unit did not answer: the ranger logs it and goes on, a single measurement hands over.
void reportNoRemote() {
    if (gAutoRanging) {
        AppendToRangeLog(vb::Concat("Response not Received", vb::vbCrLf));
    } else {
        ShowNoRemote();
    }
}

void showRange(const std::string& text) {
    if (gAutoRanging) {
        AppendToRangeLog(vb::FormatTime(platform::clock().timeOfDay()) + "\t" + text + vb::vbCrLf);
        return;
    }
    platform::MsgBox("Range to Remote Modem" + vb::Str(gRemoteId) + " = " + text, platform::vbInformation,
                     "Kestrovin PC");
    if (!gReleaseFormOpen) GoOnline();
}

}  // namespace

void MeasureRange() {
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand("ATR" + vb::Dec(gRemoteId));
    std::string reply = WaitForResponse(gRemoteTimeout + kRangeMarginSeconds, 16);
    if (LocalModemLost(reply)) return;
    reply = withLateCharacters(reply);
    if (holdsAnyCase(reply, "BURN WIRE")) {
        // The release window, when it waits for this unit's word, takes it as the confirmation.
        ReportBurnWireRelease();
        reply = withLateCharacters(reply);
    }
    if (holdsAnyCase(reply, kNoRemotePhrase)) {
        reportNoRemote();
        return;
    }
    const long equals = vb::InStr(reply, "=");
    if (equals == 0) {
        if (!gAutoRanging) GoOnline();
        return;
    }
    const std::string text = rangeText(vb::Mid(reply, equals + 1, kRangeFieldLength));
    platform::setMousePointer(platform::Pointer::Default);
    showRange(text);
    ShowRange(text);
}

void GetRange() {
    EnterCommandMode();
    MeasureRange();
}

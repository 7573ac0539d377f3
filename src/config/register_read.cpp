#include "config/register_read.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "config/register_model.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_image.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"

namespace {

// A full dump runs to about 216 characters; the wait usually ends at its time-out.
constexpr int16_t kDumpCount = 216;
constexpr float kLocalDumpSeconds = 5.0f;
constexpr float kRemoteDumpMargin = 0.5f;
// S0 to S18 are shown or written by the dialog; S19 and S20 are neither. S0 is only shown; from S1 on a
// register may go back into the modem, the ones without a control too when a remote write spans them.
constexpr int kLastNeededRegister = 18;
constexpr int kFirstWrittenRegister = 1;

std::optional<std::string> AskForDump() {
    if (gConfigTarget != config::kRemoteTarget) return AskLocalModem("ATS?", kLocalDumpSeconds, kDumpCount);
    ShowLinkState("WAITING FOR RESPONSE");
    auto reply = AskRemoteUnit("AT$S" + vb::Dec(gRemoteId), gRemoteTimeout + kRemoteDumpMargin, kDumpCount);
    if (reply) gRemoteRegsValid = true;
    return reply;
}

bool IsThreeDigits(std::string_view text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A register noise has reached ("j10", "?02") reads 0, which a write would then put into the modem.
bool Readable(int reg, const RegistersFound& found) {
    if (!found.test(static_cast<size_t>(reg))) return false;
    return reg < kFirstWrittenRegister || IsThreeDigits(gRegText[reg].str());
}

std::string MissingRegisters(const RegistersFound& found) {
    std::string names;
    for (int i = 0; i <= kLastNeededRegister; ++i) {
        if (Readable(i, found)) continue;
        if (!names.empty()) names += ", ";
        names.append("S").append(vb::Format(i, "00"));
    }
    return names;
}

// A register missing from the dump, or garbled, would read 0 and Set would then write values nobody
// chose: such a dump is not taken, and the image stays as it was.
bool TakeDump(const std::string& dump) {
    const RegTextImage texts = gRegText;
    const RegValueImage values = gRegValue;
    const std::string missing = MissingRegisters(ParseSRegisterDump(dump));
    if (missing.empty()) return true;
    gRegText = texts;
    gRegValue = values;
    platform::MsgBox("The modem's register list arrived incomplete (" + missing + " missing)." + vb::vbCrLf +
                         "No register was changed. Please try again.",
                     platform::vbExclamation, "Kestrovin PC");
    return false;
}

}  // namespace

config::RegisterRead ReadModemRegisters() {
    using config::RegisterRead;
    EnterCommandMode();
    const std::optional<std::string> dump = AskForDump();
    if (!dump) return RegisterRead::NoReply;
    if (!TakeDump(*dump)) return RegisterRead::Incomplete;
    gModemVersion = config::VersionText(gRegText[0].str());
    return RegisterRead::Done;
}

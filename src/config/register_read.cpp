#include "config/register_read.h"

#include <optional>
#include <string>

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
// S0 to S18 are shown or written by the dialog; S19 and S20 are neither.
constexpr int kLastNeededRegister = 18;

std::optional<std::string> AskForDump() {
    if (gConfigTarget != config::kRemoteTarget) return AskLocalModem("ATS?", kLocalDumpSeconds, kDumpCount);
    ShowLinkState("WAITING FOR RESPONSE");
    auto reply = AskRemoteUnit("AT$S" + vb::Dec(gRemoteId), gRemoteTimeout + kRemoteDumpMargin, kDumpCount);
    if (reply) gRemoteRegsValid = true;
    return reply;
}

std::string MissingRegisters(const RegistersFound& found) {
    std::string names;
    for (int i = 0; i <= kLastNeededRegister; ++i) {
        if (found.test(static_cast<size_t>(i))) continue;
        if (!names.empty()) names += ", ";
        names += "S" + vb::Format(i, "00");
    }
    return names;
}

// A register missing from the dump would read 0 and Set would then write values nobody chose: such a
// dump is not taken, and the image stays as it was.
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

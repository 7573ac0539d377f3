#include "operations/auto_baud.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/frm_auto_con_res.h"
#include "operations/frm_auto_config.h"
#include "operations/test_report.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"

namespace {

// The characters each tag's report fills; the local modem words a repeated sweep more briefly.
struct SweepRow {
    const char* tag;
    int16_t firstCount;
    int16_t secondCount;
};
constexpr SweepRow kSweep[kSweepPositions] = {
    {"$15360", 133, 130}, {"$10240", 133, 130}, {"$07680", 143, 138}, {"$05120", 143, 138},
    {"$02560", 143, 138}, {"$02400", 133, 130}, {"$01200", 143, 138}, {"$01066", 143, 138},
    {"$00800", 143, 138}, {"$00600", 143, 138}, {"$00300", 143, 138},
};

constexpr int kFirstWithoutCoprocessor = 6;
constexpr int16_t kTagLineCount = 14;
constexpr int16_t kRepeatTagLineCount = 8;
constexpr int kTagLength = 6;
// The slow rates, all the local modem hears without its coprocessor, take up to four minutes each.
constexpr float kCoprocessorReportSeconds = 40.0f;
constexpr float kReportSeconds = 240.0f;
// A garbled line is skipped to the next prompt, two characters at a time.
constexpr float kSkipSeconds = 30.0f;
constexpr int16_t kSkipCount = 1;
// Pause before asking the remote unit again; no window events meanwhile.
constexpr int kRetryPauseMs = 5000;
constexpr int16_t kSlowestCode = 2;
constexpr int kMostSweepLines = 4 * kSweepPositions;

// Reads up to the next prompt without echoing what is skipped; false when the text stopped coming first.
bool SkipToPrompt() {
    const bool viewing = gViewCommands;
    gViewCommands = false;
    bool atPrompt = false;
    // A line stream that never brings the prompt is not skipped for ever.
    const double deadline = platform::clock().monotonic() + kSkipSeconds;
    while (platform::clock().monotonic() <= deadline) {
        const std::string piece = WaitForResponse(kSkipSeconds, kSkipCount);
        if (piece.empty()) break;
        if (piece.find('>') != std::string::npos) {
            atPrompt = true;
            break;
        }
    }
    gViewCommands = viewing;
    return atPrompt;
}

enum class SweepEnd { Finished, RemoteSilent };

// The error counts of one configuration run, over one or two sweeps.
class RateSweep {
  public:
    explicit RateSweep(bool coprocessor) : coprocessor_(coprocessor) {
        expected_.fill(false);
        counts_.fill(0);
        for (int p = FirstReceivablePosition(coprocessor); p <= kSweepPositions; ++p)
            expected_[static_cast<size_t>(p)] = true;
    }

    // Reads the tag lines and reports of one sweep. A repeated sweep keeps the lower count of each rate.
    SweepEnd read(bool repeat) {
        // Each rate reports once, with a garbled line skipped now and then: a modem that keeps sending lines
        // beyond that is not heard out for ever, and the rates it did not report count as unheard.
        for (int lines = 0; lines < kMostSweepLines; ++lines) {
            const std::string line =
                WaitForResponse(gRemoteTimeout, repeat ? kRepeatTagLineCount : kTagLineCount);
            const std::string tag = vb::Left(line, kTagLength);
            const auto position = SweepPosition(tag);
            if (!position) {
                if (vb::UCase(tag) == "RESPON") {
                    DrainRemoteNotice();
                    return repeat ? SweepEnd::RemoteSilent : SweepEnd::Finished;
                }
                if (SkipToPrompt()) continue;
                return SweepEnd::Finished;
            }
            readReport(*position, repeat);
            if (*position == kSweepPositions) return SweepEnd::Finished;
        }
        return SweepEnd::Finished;
    }

    // Rates whose report never came count as unheard; returns how many.
    int markMissing() {
        int missing = 0;
        for (int p = 1; p <= kSweepPositions; ++p) {
            if (!expected_[static_cast<size_t>(p)]) continue;
            counts_[static_cast<size_t>(p)] = kUnheardErrors;
            ++missing;
        }
        return missing;
    }

    const SweepCounts& counts() const { return counts_; }

  private:
    void readReport(int position, bool repeat) {
        expected_[static_cast<size_t>(position)] = false;
        const SweepRow& row = kSweep[position - 1];
        // The coprocessor follows a report at 10240 or 7680 bit/s it could not synchronise to with a line.
        const bool lineMayFollow = coprocessor_ && (position == 2 || position == 3);
        const SweepReading reading =
            ReadSweepReport(AwaitSweepReport(coprocessor_ ? kCoprocessorReportSeconds : kReportSeconds,
                                             repeat ? row.secondCount : row.firstCount, lineMayFollow));
        // Without the coprocessor the fast rates' reports are read past: they could never be chosen.
        if (position >= FirstReceivablePosition(coprocessor_)) {
            int16_t& count = counts_[static_cast<size_t>(position)];
            count = repeat ? std::min(count, reading.errors) : reading.errors;
        }
        AppendToTerminal(vb::vbCrLf);
    }

    bool coprocessor_;
    std::array<bool, kSweepPositions + 1> expected_{};
    SweepCounts counts_{};
};

// A command the remote unit must hear, sent once more after a pause when it was silent.
FirstReply AskTwice(const std::string& command) {
    SendCommand(command);
    FirstReply reply = AwaitFirstReply();
    if (reply != FirstReply::RemoteSilent) return reply;
    platform::Sleep(kRetryPauseMs);
    SendCommand(command);
    return AwaitFirstReply();
}

void ShowPowerResults() {
    FrmAutoConRes& results = frmAutoConRes();
    results.Label4->setCaption(AutoConfigPowerText(gPowerLevel[1]));
    results.Label5->setCaption(AutoConfigPowerText(gPowerLevel[2]));
}

// The panel shows the new rate only once the remote unit has taken it: the verification's wait is sized
// by it, and a rate never set must not stay on show. Stored first, so the panel marks no edit.
FirstReply SetRemoteRate(int16_t code) {
    const FirstReply reply = AskTwice("at$a" + vb::Dec(gRemoteId) + "," + vb::Dec(code));
    if (reply != FirstReply::Heard) return reply;
    gBaudIndex[2] = static_cast<int16_t>(code - 1);
    ShowRemoteBitRate(gBaudIndex[2]);
    ShowPowerResults();
    return reply;
}

// The error count of one link test at the rate just set; nothing when no report came whole.
std::optional<int16_t> VerificationErrors(FirstReply& reply) {
    reply = AskTwice("ATX" + vb::Dec(gRemoteId));
    if (reply != FirstReply::Heard) return std::nullopt;
    const TestReport report = ReadTestReport(AwaitTestReport());
    if (!report.hasMod) return std::nullopt;
    return report.errors ? vb::CInt(*report.errors) : kUnheardErrors;
}

void NoResponseEnding() {
    platform::MsgBox(
        "No response received from the remote modem. Ensure that the acoustic link is stable and free of any "
        "removable noise.",
        platform::vbExclamation, "No Response");
    GoOnline();
}

void ShowResults() {
    FrmAutoConRes& results = frmAutoConRes();
    results.Label6->setCaption(vb::Str(gBaudRates[gBaudIndex[2]]));
    ShowLinkState(" ");
    platform::setMousePointer(platform::Pointer::Default);
    frmAutoConfig().Hide();
    results.Show();
    gAutoConfigRetry = false;
    gLocalBaudDirty = false;
    gRemoteBaudDirty = false;
    gRemoteIdDirty = false;
    gLocalPowerDirty = false;
    gRemotePowerDirty = false;
    RecheckUnsavedChanges();
}

// Ends the run when a reply was not heard: false when the caller stops.
bool Heard(FirstReply reply) {
    if (reply == FirstReply::RemoteSilent) NoResponseEnding();
    return reply == FirstReply::Heard;
}

}  // namespace

int FirstReceivablePosition(bool localCoprocessor) {
    return localCoprocessor ? 1 : kFirstWithoutCoprocessor;
}

std::optional<int> SweepPosition(const std::string& tag) {
    for (int p = 1; p <= kSweepPositions; ++p)
        if (tag == kSweep[p - 1].tag) return p;
    return std::nullopt;
}

int16_t RateCodeOf(int position) {
    return static_cast<int16_t>(14 - position);
}

SweepReading ReadSweepReport(const std::string& report) {
    const TestReport read = ReadTestReport(report);
    return {read.errors ? vb::CInt(*read.errors) : kUnheardErrors, vb::CInt(read.snr.value_or(0))};
}

int16_t ChooseRateCode(const SweepCounts& counts, bool localCoprocessor) {
    for (int p = FirstReceivablePosition(localCoprocessor); p <= kSweepPositions; ++p)
        if (counts[static_cast<size_t>(p)] == 0) return RateCodeOf(p);
    return RateCodeOf(kSlowestPosition);
}

void AutoSetBaudRate() {
    const bool coprocessor = gLocalS09Flag;
    frmAutoConfig().Label1->setCaption("Processing the Baud Rate");
    RateSweep sweep(coprocessor);
    ReadCharacters(2);  // the local modem's answer to the request
    sweep.read(false);
    if (sweep.markMissing() > 1) {
        platform::Sleep(kRetryPauseMs);
        SendCommand("aty" + vb::Dec(gRemoteId));
        ReadCharacters(2);
        if (sweep.read(true) == SweepEnd::RemoteSilent) {
            NoResponseEnding();
            return;
        }
    }

    int16_t code = ChooseRateCode(sweep.counts(), coprocessor);
    if (!Heard(SetRemoteRate(code))) return;
    FirstReply reply = FirstReply::Heard;
    const auto errors = VerificationErrors(reply);
    if (reply == FirstReply::LocalLost) return;
    if (!errors) {
        NoResponseEnding();
        return;
    }
    if (*errors != 0) {
        // One rate down, not verified again.
        code = std::max<int16_t>(static_cast<int16_t>(code - 1), kSlowestCode);
        if (!Heard(SetRemoteRate(code))) return;
    }
    ShowResults();
}

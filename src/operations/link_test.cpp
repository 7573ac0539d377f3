/*
 * Runs the link test and turns its figures into advice text. RunLinkTest escapes to command mode,
 * sends "ATX" with the remote id, and waits for the first reply and then the full report. It shows
 * the speed and signal level, puts the advice in an information box, then goes back on line.
 * LinkTestAdvice picks a sound-quality verdict from the error count, error ratio and SNR, and adds
 * a distortion warning when the gain is low.
 */
#include "operations/link_test.h"

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/test_report.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"

namespace {

// The modem's mark of a test it could not synchronise to at a high rate.
constexpr float kNoSyncSnr = 99.9f;
// Above this signal-to-noise figure a clean link has room for a faster rate or less power.
constexpr float kVeryGoodSnr = 18.0f;
// The share of bits in error from which the sound is poor.
constexpr float kPoorErrorRatio = 0.01f;
// A gain below this means a signal strong enough to distort.
constexpr int16_t kDistortingAgc = 3;

constexpr char CR = vb::CR;

std::string CountsLine(int16_t errors, int32_t packetBytes) {
    return vb::Str(errors) + " bit errors out of" + vb::Str(static_cast<double>(packetBytes) * 8) +
           " total bits" + CR + CR;
}

// Verdicts are checked in order. For example, 3 errors in a 256-byte packet give 3/256/8 ≈ 0.0015,
// which is below 0.01, so the sound is Fair.
std::string Advice(const LinkFigures& f, float errorRatio) {
    const bool lowAgc = f.agc < kDistortingAgc;
    if (f.errors == 0 && f.snr > kVeryGoodSnr)
        return vb::Concat("Sound Quality is Very Good", CR, CR,
                          "you may increase acoustic baud rate or decrease remote power", CR);
    if (f.errors == 0) return std::string("Sound Quality is Good") + CR + CR;
    if (errorRatio < kPoorErrorRatio)
        return std::string("Sound Quality is Fair") + CR + CR +
               (lowAgc ? "Try Decreasing Acoustic Baud rate"
                       : "Try Decreasing Acoustic Baud rate or Increasing Remote Power") +
               CR;
    if (lowAgc) return vb::Concat("Sound Quality is Poor", CR, CR, "Try Decreasing Acoustic Baud rate", CR);
    return std::string("Sound Quality is Poor") + CR +
           "Try Decreasing Acoustic Baud rate or Increasing Remote Power" + CR;
}

LinkFigures FiguresOf(const TestReport& report) {
    // Missing figures count as 0. A report without "AGC:" therefore counts as a low gain and draws
    // the distortion warning.
    return {vb::CInt(report.errors.value_or(0)), vb::CSng(report.snr.value_or(0)),
            vb::CInt(report.agc.value_or(0))};
}

}  // namespace

std::string LinkTestAdvice(const LinkFigures& f, int32_t packetBytes) {
    // Checked first: a report the modem could not synchronise to gets neither a counts line nor a
    // verdict.
    if (f.snr == kNoSyncSnr)
        return std::string("Unable to synch with High Speed modulation. Recommend") + CR +
               "lowering the acoustic baud rate." + CR;
    // Single precision, as the thresholds are.
    const float errorRatio = static_cast<float>(f.errors) / static_cast<float>(packetBytes) / 8.0f;
    std::string text = CountsLine(f.errors, packetBytes) + Advice(f, errorRatio);
    if (f.agc < kDistortingAgc) text += std::string("Decrease remote power to avoid distortion") + CR;
    return text;
}

void RunLinkTest() {
    EnterCommandMode();
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand("ATX" + vb::Dec(gRemoteId));
    // On a lost local modem or a silent remote, the test returns here without going back on line.
    switch (AwaitFirstReply()) {
        case FirstReply::LocalLost:
            return;
        case FirstReply::RemoteSilent:
            ShowNoRemote();
            return;
        case FirstReply::Heard:
            break;
    }
    const TestReport report = ReadTestReport(AwaitTestReport());
    // A report without "MOD:" is treated like a silent remote.
    if (!report.hasMod) {
        ShowNoRemote();
        return;
    }
    const LinkFigures figures = FiguresOf(report);
    ShowRelativeSpeed(vb::CSng(report.speedKnots.value_or(0)));
    ShowSignalLevel(figures.agc);
    platform::setMousePointer(platform::Pointer::Default);
    platform::MsgBox(LinkTestAdvice(figures, TestPacketBytes()), platform::vbInformation, "Kestrovin PC");
    GoOnline();
}

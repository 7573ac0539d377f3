#include "operations/test_report.h"

#include <string_view>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/packet_bytes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"

namespace {

// The report's wait: the slow rates send their packet for up to four minutes.
constexpr float kFastReportSeconds = 40.0f;
constexpr float kSlowReportSeconds = 240.0f;
// Above 1200 bit/s the report comes within the short wait.
constexpr int16_t kFastestSlowIndex = 6;
// Characters awaited: the modem's report form is shorter at 2400, 10240 and 15360 bit/s.
constexpr int16_t kShortReportCount = 134;
constexpr int16_t kLongReportCount = 144;
// A report cut short is read on to its prompt, one character at a time, at most this many.
constexpr int kPromptReads = 10;
constexpr int16_t kFirstReplyCount = 8;
// At the two fastest rates a report the modem could not synchronise to is followed by a short line.
constexpr int16_t kLastIndexWithoutTrailer = 10;
constexpr int16_t kNoSyncSnr = 100;
constexpr float kNoSyncTrailerSeconds = 10.0f;
constexpr int16_t kNoSyncTrailerCount = 4;
// The rest of the local modem's "no remote" line after its first nine characters.
constexpr float kNoticeRestSeconds = 1.0f;
constexpr int16_t kNoticeRestCount = 13;

bool ShortReportForm(int16_t index) {
    return index > 10 || index == 7;
}

void ReadToPrompt(std::string& report) {
    if (report.find('>') != std::string::npos) return;
    for (int i = 0; i < kPromptReads; ++i) {
        const std::string c = ReadCharacters(1);
        report += c;
        AppendToTerminal(c);
        if (c == ">") return;
    }
}

// SNR 99.9, 100 once rounded: the mark of a report the modem could not synchronise to.
void DropNoSyncTrailer(const std::string& report) {
    if (vb::CInt(ReadTestReport(report).snr.value_or(0)) == kNoSyncSnr)
        WaitForResponse(kNoSyncTrailerSeconds, kNoSyncTrailerCount);
}

}  // namespace

TestReport ReadTestReport(const std::string& report) {
    TestReport read;
    const long mod = vb::InStr(report, "MOD:");
    read.hasMod = mod > 0;
    const long from = (read.hasMod ? mod : 1) + 1;
    const auto field = [&](std::string_view tag, long width) -> std::optional<double> {
        const long at = vb::InStr(report, tag, from);
        if (at == 0) return std::nullopt;
        return vb::Val(vb::Mid(report, at + static_cast<long>(tag.size()), width));
    };
    read.errors = field("ERR:", 3);
    read.snr = field("SNR:", 4);
    read.agc = field("AGC:", 2);
    read.speedKnots = field("SPD:", 5);
    return read;
}

std::string AwaitTestReport() {
    // The rate the remote unit sends at, not a rate edited on the settings panel and not yet set.
    const int16_t rate = gBaudIndex[2];
    const float seconds =
        rate > kFastestSlowIndex || gPacketBytes < 5 ? kFastReportSeconds : kSlowReportSeconds;
    std::string report =
        WaitForResponse(seconds, ShortReportForm(rate) ? kShortReportCount : kLongReportCount);
    ReadToPrompt(report);
    if (rate > kLastIndexWithoutTrailer) DropNoSyncTrailer(report);
    return report;
}

std::string AwaitSweepReport(float seconds, int16_t count, bool lineMayFollow) {
    std::string report = WaitForResponse(seconds, count);
    if (lineMayFollow) DropNoSyncTrailer(report);
    return report;
}

FirstReply AwaitFirstReply() {
    const std::string reply = WaitForResponse(gRemoteTimeout, kFirstReplyCount);
    if (LocalModemLost(reply)) return FirstReply::LocalLost;
    // Cut short, the notice comes upper-cased; whole, as the modem wrote it.
    if (vb::UCase(reply).find("RESPONSE") == std::string::npos) return FirstReply::Heard;
    DrainRemoteNotice();
    return FirstReply::RemoteSilent;
}

void DrainRemoteNotice() {
    WaitForResponse(kNoticeRestSeconds, kNoticeRestCount);
}

int32_t TestPacketBytes() {
    return gPacketBytes > 0 ? gPacketBytes : kPacketBytes[kStandardPacketCode];
}

#include "shell/data_packet.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "link/main_view.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "transfer/capture.h"
#include "transfer/datalogger_download.h"

namespace {

constexpr std::string_view kStartTag = "DATA(";
constexpr std::string_view kHeaderEnd = "):";
constexpr std::string_view kEndTag = "<EOP>";
constexpr std::string_view kSignalTag = "AGC:";
constexpr std::string_view kSpeedTag = "SPD:";
constexpr long kSignalWidth = 2;
constexpr long kSpeedWidth = 5;

// Limits that keep a garbled header or a lost end tag from holding the buffer for ever. A count takes a
// handful of characters; no packet carries more than 32767 characters; the tags between a payload and
// its end tag take a few dozen.
constexpr size_t kMaxCountText = 16;
constexpr double kMaxPayload = 32767;
constexpr size_t kMaxTrailer = 1024;

constexpr const char* kCaptureFailed = "Unable to write to the capture file. Capture stopped.";
constexpr const char* kDownloadFailed = "Unable to write to the datalogger file. Download stopped.";

// Where the parts of one packet stand in the buffer.
struct Frame {
    size_t payloadAt, payloadSize;
    size_t restAt, restSize;  // between the payload and the end tag: the tags
    size_t next;              // just after the end tag
};

enum class Scan { Complete, Incomplete, Broken };

struct ScanResult {
    Scan scan;
    Frame frame{};
};

// A tag that begins at most `limit` characters after `from`. The search stops there, so a buffer full of
// start tags costs each of them only its own limit, not a walk to the buffer's end.
size_t findWithin(const std::string& buffer, std::string_view tag, size_t from, size_t limit) {
    if (from > buffer.size()) return std::string::npos;
    const size_t at = std::string_view(buffer).substr(from, limit + tag.size()).find(tag);
    return at == std::string_view::npos ? std::string::npos : from + at;
}

// The packet whose start tag stands at `start`: complete, still arriving, or not a packet at all.
ScanResult scanPacket(const std::string& buffer, size_t start) {
    const size_t countAt = start + kStartTag.size();
    const size_t headerEnd = findWithin(buffer, kHeaderEnd, countAt, kMaxCountText);
    if (headerEnd == std::string::npos) {
        const bool hopeless = buffer.size() >= countAt + kMaxCountText + kHeaderEnd.size();
        return {hopeless ? Scan::Broken : Scan::Incomplete};
    }
    const auto count = vb::Number(std::string_view(buffer).substr(countAt, headerEnd - countAt));
    if (!count) return {Scan::Broken};
    const double rounded = vb::RoundHalfEven(*count);
    if (rounded < 0 || rounded > kMaxPayload) return {Scan::Broken};

    Frame f{};
    f.payloadAt = headerEnd + kHeaderEnd.size();
    f.payloadSize = static_cast<size_t>(rounded);
    f.restAt = f.payloadAt + f.payloadSize;
    if (buffer.size() < f.restAt) return {Scan::Incomplete};
    // The end tag counts only after the whole payload: an "<EOP>" inside it is payload.
    const size_t end = findWithin(buffer, kEndTag, f.restAt, kMaxTrailer);
    if (end == std::string::npos) {
        const bool hopeless = buffer.size() >= f.restAt + kMaxTrailer + kEndTag.size();
        return {hopeless ? Scan::Broken : Scan::Incomplete};
    }
    f.restSize = end - f.restAt;
    f.next = end + kEndTag.size();
    return {Scan::Complete, f};
}

// Where the end of the buffer from `pos` begins a start tag: only that can still become part of a packet.
size_t startTagBegins(const std::string& buffer, size_t pos) {
    for (size_t n = std::min(buffer.size() - pos, kStartTag.size() - 1); n > 0; --n)
        if (std::string_view(buffer).substr(buffer.size() - n) == kStartTag.substr(0, n))
            return buffer.size() - n;
    return buffer.size();
}

// The characters after a tag, or nothing when the packet has no such tag.
std::optional<std::string> tagValue(std::string_view rest, std::string_view tag, long width) {
    const long at = vb::InStr(rest, tag);
    if (at == 0) return std::nullopt;
    return vb::Mid(rest, at + static_cast<long>(tag.size()), width);
}

void showSignal(std::string_view rest) {
    const auto text = tagValue(rest, kSignalTag, kSignalWidth);
    const int agc = text ? vb::CInt(vb::Val(*text)) : 0;
    ShowSignalLevel(agc);
}

void showSpeed(std::string_view rest) {
    const auto text = tagValue(rest, kSpeedTag, kSpeedWidth);
    const double knots = text ? vb::Val(*text) : 0;
    ShowRelativeSpeed(knots);
}

// --- the files the payloads go to

struct WriteFailures {
    bool capture = false;
    bool download = false;
};

void writePayload(std::string_view payload, WriteFailures& failed) {
    if (gCaptureOn && !open_files::Append(open_files::kCaptureFile, payload)) {
        StopCapture();
        failed.capture = true;
    }
    // After a failed write the download takes nothing more: the file must not go on with a gap in it. It
    // stops at once (no box yet), and counts this payload with what still comes as dropped.
    if (gDLDownload && !failed.download) {
        if (open_files::Append(open_files::kDownloadFile, payload)) return;
        failed.download = true;
        FailDataloggerDownload(kDownloadFailed);
    }
    if (gDownloadActive) DownloadPayloadDropped(payload.size());
}

void reportWriteFailures(const WriteFailures& failed) {
    if (failed.capture) platform::MsgBox(kCaptureFailed, platform::vbExclamation);
}

}  // namespace

std::string ParseDataPacket(std::string& buffer) {
    std::string received;
    WriteFailures failed;
    size_t pos = 0;
    for (;;) {
        const size_t start = buffer.find(kStartTag, pos);
        if (start == std::string::npos) {
            pos = startTagBegins(buffer, pos);
            break;
        }
        pos = start;
        const ScanResult packet = scanPacket(buffer, start);
        if (packet.scan == Scan::Incomplete) break;
        if (packet.scan == Scan::Broken) {
            pos = start + kStartTag.size();
            continue;
        }
        const Frame& f = packet.frame;
        const std::string_view payload = std::string_view(buffer).substr(f.payloadAt, f.payloadSize);
        const std::string_view rest = std::string_view(buffer).substr(f.restAt, f.restSize);
        writePayload(payload, failed);
        received += payload;
        showSignal(rest);
        showSpeed(rest);
        pos = f.next;
    }
    buffer.erase(0, pos);
    // Boxes only once the buffer is consistent: other windows' ticks may run while a box is open.
    reportWriteFailures(failed);
    return received;
}

/*
 * Records serial traffic as timed events and derives the views tests read. hostBytes cuts host
 * output into lines at CR and keeps an unfinished line in partial_ across calls, with the on-line
 * flag seen at its first byte. A LF straight after a CR is dropped even when it arrives in the
 * next call. The query methods each filter the event list in its order, and toText renders it with
 * control bytes escaped.
 */
#include "modem-sim/transcript.h"

#include <cstdio>

namespace modemsim {
namespace {

std::string visible(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        // The cast makes bytes above 0x7F compare and print as 0x80 to 0xFF rather than as
        // negative chars.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            // The backslash is doubled so a literal backslash is not read as the start of an
            // escape.
            out += "\\\\";
        } else if (u < 0x20 || u >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

const char* label(TranscriptEvent::Kind kind) {
    switch (kind) {
        case TranscriptEvent::Kind::HostLine:
            return "host";
        case TranscriptEvent::Kind::HostRaw:
            return "host-raw";
        case TranscriptEvent::Kind::ModemSent:
            return "modem";
        case TranscriptEvent::Kind::BreakOn:
            return "break-on";
        case TranscriptEvent::Kind::BreakOff:
            return "break-off";
        case TranscriptEvent::Kind::PortOpen:
            return "port-open";
        case TranscriptEvent::Kind::PortClose:
            return "port-close";
        case TranscriptEvent::Kind::HostPing:
            return "host-ping";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

}  // namespace

void Transcript::hostBytes(double time, const std::string& bytes, bool onLine) {
    // Only a write of exactly "+++" counts as the escape. "+++" inside a longer write goes through
    // line splitting, and partial_ and dropLf_ stay untouched.
    if (bytes == "+++") {
        events_.push_back({time, TranscriptEvent::Kind::HostRaw, bytes, onLine});
        return;
    }
    for (const char c : bytes) {
        const bool lfAfterCr = dropLf_ && c == '\n';
        // Cleared on every byte, so only a LF directly after the CR is dropped: "\r\n" gives one
        // line, while "\r\r" gives two, the second empty.
        dropLf_ = false;
        if (lfAfterCr) continue;
        if (c == '\r') {
            events_.push_back({time, TranscriptEvent::Kind::HostLine, partial_,
                               partial_.empty() ? onLine : partialOnLine_});
            partial_.clear();
            dropLf_ = true;
            continue;
        }
        // If "AT" arrives in command mode and then "D\r" arrives on line, the line "ATD" is still
        // marked command mode.
        if (partial_.empty()) partialOnLine_ = onLine;
        partial_ += c;
    }
}

void Transcript::endOnLineData(double time) {
    // Only an on-line partial is flushed. A command-mode partial keeps waiting for its CR.
    if (partial_.empty() || !partialOnLine_) return;
    events_.push_back({time, TranscriptEvent::Kind::HostLine, partial_, true});
    partial_.clear();
}

void Transcript::add(double time, TranscriptEvent::Kind kind, std::string text) {
    events_.push_back({time, kind, std::move(text), false});
}

std::vector<std::string> Transcript::commandsSent() const {
    std::vector<std::string> lines;
    for (const auto& e : events_)
        if (e.kind == TranscriptEvent::Kind::HostLine && !e.onLine) lines.push_back(e.text);
    return lines;
}

std::vector<std::string> Transcript::hostLines() const {
    std::vector<std::string> lines;
    for (const auto& e : events_)
        if (e.kind == TranscriptEvent::Kind::HostLine) lines.push_back(e.text);
    return lines;
}

std::string Transcript::modemText() const {
    std::string text;
    for (const auto& e : events_)
        if (e.kind == TranscriptEvent::Kind::ModemSent) text += e.text;
    return text;
}

std::string Transcript::pingLetters() const {
    std::string letters;
    for (const auto& e : events_)
        if (e.kind == TranscriptEvent::Kind::HostPing) letters += e.text;
    return letters;
}

std::vector<std::pair<double, bool>> Transcript::breaks() const {
    std::vector<std::pair<double, bool>> changes;
    for (const auto& e : events_) {
        if (e.kind == TranscriptEvent::Kind::BreakOn) changes.emplace_back(e.time, true);
        if (e.kind == TranscriptEvent::Kind::BreakOff) changes.emplace_back(e.time, false);
    }
    return changes;
}

std::string Transcript::toText() const {
    std::string text;
    for (const auto& e : events_) {
        char time[32];
        // Width 10 with three decimals, so 1.5 prints as "     1.500 " and columns line up.
        std::snprintf(time, sizeof time, "%10.3f ", e.time);
        text += time;
        text += label(e.kind);
        if (e.kind == TranscriptEvent::Kind::HostLine) text += e.onLine ? " (on line)" : "";
        // Events without text end at their label with no trailing space.
        if (!e.text.empty()) text.append(" ").append(visible(e.text));
        text += "\n";
    }
    return text;
}

}  // namespace modemsim

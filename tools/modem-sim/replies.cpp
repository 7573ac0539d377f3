/*
 * Builds the text the simulated modem and its remote units send back, one function per kind of
 * reply, each returning a string complete with its line ends and any closing ">" prompt. The
 * functions keep no state and work only from their arguments, such as a RemoteUnit's fields and
 * registers. Private helpers do the shared work: bounded printf-style formatting, fixed-width
 * signed numbers, right padding and the DATA(...) frame.
 */
#include "modem-sim/replies.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace modemsim::reply {
namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[128];
    // snprintf returns the length it would have written, so the clamp keeps the result inside the
    // buffer: a 200-character result is cut to 127, and a negative return gives an empty string.
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

// A signed number in exactly five characters, with as many decimals as fit.
std::string fiveCharacters(double value) {
    // The first pattern whose result has five characters or fewer is left-padded with blanks:
    // 3.456 gives "+3.46", 12.3 gives "+12.3" after "+12.30" is too long, and 123.4 gives " +123".
    for (const char* pattern : {"%+.2f", "%+.1f", "%+.0f"}) {
        std::string text = format(pattern, value);
        if (text.size() <= 5) return std::string(5 - text.size(), ' ') + text;
    }
    // Only a value needing six or more characters even without decimals, such as 12345, reaches
    // this cap.
    return value < 0 ? "-9999" : "+9999";
}

std::string padded(std::string text, size_t width) {
    // Only widens: a text already at or over the width is returned whole.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string packet(std::string_view payload, std::string_view tags) {
    // The count covers the payload alone, not the tags: payload "abc" with no tags gives
    // "DATA(3):abc<EOP>".
    return "DATA(" + std::to_string(payload.size()) + "):" + std::string(payload) + std::string(tags) +
           "<EOP>";
}

}  // namespace

std::string line(std::string_view text) {
    return std::string(text) + kCrLf;
}
std::string ok() {
    return line("OK");
}
std::string error() {
    return line("ERROR");
}
std::string connect() {
    return line("CONNECT");
}

std::string noResponseLine() {
    return "Response Not Received" + kCrLf + ">";
}

std::string noResponse() {
    return kCrLf + noResponseLine();
}

std::string registerValue(int number, int value, bool tagged) {
    // Number 7 with value 10 gives "S07=010" tagged, "010" untagged.
    return line(tagged ? format("S%02d=%03d", number, value) : format("%03d", value));
}

std::string registerDump(const Registers& regs, const std::map<int, std::string>& noise) {
    std::string dump;
    // Always 21 positions, S00 to S20, in three lines of seven: a CR LF follows positions 6, 13
    // and 20 and a blank every other one, even where the register is absent and prints nothing.
    for (int n = 0; n <= 20; ++n) {
        const auto it = regs.find(n);
        const auto noisy = noise.find(n);
        if (it != regs.end())
            dump += format("S%02d=", n) + (noisy != noise.end() ? noisy->second : format("%03d", it->second));
        dump += n % 7 == 6 ? kCrLf : " ";
    }
    return dump + ok();
}

std::string coprocessorBanner() {
    return kCrLf + "coprocessor ver 1.5" + kCrLf + ">";
}
std::string otherCoprocessorBanner() {
    return kCrLf + "coprocessor ver 1.4" + kCrLf + ">";
}

std::string voltage(double batteryVolts, double xmitVolts) {
    return format("BATT=%.1fV XMIT=%.1fV", batteryVolts, xmitVolts);
}

std::string tooBusy() {
    return line("Too busy");
}

std::string remoteVoltage(const RemoteUnit& unit) {
    const std::string body = unit.busy ? "Too busy" : voltage(unit.batteryVolts, unit.xmitVolts);
    const std::string head = unit.longVoltageReply ? format("Remote unit %02d: ", unit.id) : "";
    // Without the exchange's CR LF and the answer's own: 28 or 59 characters.
    const size_t width = unit.longVoltageReply ? 59 : 28;
    // padded() never cuts, so a longer text keeps its length; a busy unit's answer is followed by
    // an empty line and the prompt.
    const std::string text = padded(head + body, width) + kCrLf;
    return unit.busy ? text + kCrLf + ">" : text;
}

std::string status(const RemoteUnit& unit, bool crcFails) {
    // A register the unit lacks reads as 0.
    const auto reg = [&unit](int n) {
        const auto it = unit.regs.find(n);
        return it == unit.regs.end() ? 0 : it->second;
    };
    return line(
        voltage(unit.batteryVolts, unit.xmitVolts) + "#" + format("BUF=%08ld", unit.bufferBytes) +
        format(" S04=%02d S06=%02d S14=%02d S15=%02d S09=%02d", reg(4), reg(6), reg(14), reg(15), reg(9)) +
        format(" AGC:%02d", std::clamp(unit.agc, 0, 99)) + " SPD:" + fiveCharacters(unit.speedKnots) +
        (crcFails ? " CRC:FAIL" : " CRC:PASS"));
}

std::string remoteRegister(int number, int value) {
    return line(format("SREG%04d:%05d", number, value));
}

std::string bufferCount(long bytes) {
    return line(format("BYTES=%010ld", bytes));
}

std::string bufferCount(const RemoteUnit& unit) {
    constexpr long kAboveCapacity = 720897;
    switch (unit.countReply) {
        case CountReplyForm::Normal:
            break;
        case CountReplyForm::NoEquals:
            return line(format("BYTES %010ld", unit.bufferBytes));
        case CountReplyForm::NoDigits:
            return line("BYTES=");
        case CountReplyForm::Negative:
            // At least -1, so an empty datalogger still reports a negative count, printed as
            // "-000000001".
            return line(format("BYTES=%010ld", -std::max(unit.bufferBytes, 1L)));
        case CountReplyForm::AboveCapacity:
            return bufferCount(kAboveCapacity);
        case CountReplyForm::BlankInDigits: {
            std::string digits = format("%010ld", unit.bufferBytes);
            // Index 7 of the ten digits is the third from the end: 12345 becomes "0000012 45".
            digits[7] = ' ';
            return line("BYTES=" + digits);
        }
    }
    return bufferCount(unit.bufferBytes);
}

std::string range(const RemoteUnit& unit) {
    // Rounded and held to 0..99999 so the field always has five digits.
    const long metres = std::clamp(std::lround(unit.rangeMetres), 0L, 99999L);
    const std::string released = unit.burnReleased ? burnWireMessage() : "";
    return released + line(format("Range=%05ld m", metres));
}

std::string version(int s0, bool coprocessor) {
    return kCrLf + format(" Modem Software Version %d.%d", s0 / 10, s0 % 10) + kCrLf +
           (coprocessor ? " Coprocessor ver 1.5" : " No coprocessor") + kCrLf + ">";
}

std::string noiseSample(int first, int second) {
    return line(format("%02X-%02X", first & 0xFF, second & 0xFF));
}

std::string toneSent() {
    return ok();
}

std::string toneInvalid() {
    return line("Invalid Command");
}

std::string transponderEntry(double kHz, double travelMs) {
    return line(format("%4.1fkHz  %.1fms", kHz, travelMs));
}

std::string burnWireMessage() {
    return line("Burn Wire Released, unit tilted");
}

std::string dataPacket(std::string_view payload, const PacketTags& tags) {
    // The tags line follows the payload inside the frame but is not part of its DATA count.
    return packet(payload, kCrLf + format("AGC:%02d SPD:", std::clamp(tags.agc, 0, 99)) +
                               fiveCharacters(tags.speedKnots));
}

std::string bareDataPacket(std::string_view payload) {
    return packet(payload, "");
}

// ---- Link tests and rate sweeps ----

std::string testReport(const TestFigures& f, size_t length) {
    const std::string body = kCrLf + format("MOD:FSK%05d BITS:%05d", f.bitRate, f.bits) + kCrLf +
                             format("ERR:%03d SNR:%4.1f AGC:%02d SPD:", std::clamp(f.errors, 0, 999),
                                    std::clamp(f.snr, 0.0, 99.9), std::clamp(f.agc, 0, 99)) +
                             fiveCharacters(f.speedKnots) + kCrLf;
    const std::string end = kCrLf + ">";
    // The body is padded or cut so that, with the closing CR LF and ">", the whole report is
    // exactly `length` characters.
    return padded(body, length - end.size()).substr(0, length - end.size()) + end;
}

std::string linkTestHead(int id) {
    return format("TEST %02d", std::clamp(id, 0, 99)) + kCrLf;
}

std::string sweepTag(int bitRate, size_t length) {
    const std::string tag = format("$%05d", bitRate);
    // The same rule for a tag line: 2400 gives "$02400 bit/s", padded or cut so that with its CR
    // LF it fills `length`.
    return padded(tag + " bit/s", length - kCrLf.size()).substr(0, length - kCrLf.size()) + kCrLf;
}

std::string noSyncTrailer() {
    return "NSYNC";
}

// ---- release status

namespace {

constexpr std::string_view kTiltHeading = ", Tilt Status: ";
constexpr std::string_view kBatteryHeading = ", Battery: ";

int unitType(const RemoteUnit& unit) {
    const auto it = unit.regs.find(44);
    return it == unit.regs.end() ? 0 : it->second;
}

// What an acoustic release says before its tilt field.
std::string releaseState(ReleaseState state) {
    // Burning has no meaning for an acoustic release, so it reads as Released.
    switch (state) {
        case ReleaseState::Armed:
            return "S:ARMED";
        case ReleaseState::Confirmed:
            return "S:RELEASED and CONFIRMED";
        case ReleaseState::Burning:
        case ReleaseState::Released:
            break;
    }
    return "S:RELEASED and NOT CONFIRMED";
}

// What a burn-wire unit says before its battery field.
std::string burnState(ReleaseState state) {
    // Released and Confirmed both read as a completed burn.
    switch (state) {
        case ReleaseState::Armed:
            return "S:ARMED";
        case ReleaseState::Burning:
            return "S:BURNWIRE: ACTIVATED";
        case ReleaseState::Released:
        case ReleaseState::Confirmed:
            break;
    }
    return "S:BURNWIRE: COMPLETED";
}

}  // namespace

std::string releaseStatus(const RemoteUnit& unit) {
    const int type = unitType(unit);
    // Any type but release or burn-wire, including a unit without S44, gets ERROR.
    if (type != static_cast<int>(UnitType::Release) && type != static_cast<int>(UnitType::BurnWire))
        return error();
    const std::string state =
        type == static_cast<int>(UnitType::Release)
            ? releaseState(unit.releaseState) + std::string(kTiltHeading) + (unit.tilted ? "Tilted" : "OK")
            : burnState(unit.releaseState);
    // Only an acoustic release has the tilt field; both kinds end with the battery field, a CR LF
    // and the prompt.
    return state + std::string(kBatteryHeading) + (unit.batteryLow ? "Low" : "OK") + kCrLf + ">";
}

// ---- the release command

std::string releaseCodeInvalid() {
    return line("R:Invalid Release Code") + ">";
}

std::string releaseCodeVerified(UnitType type) {
    return line(type == UnitType::BurnWire ? "R:Valid Release Code, Burn Wire Activated"
                                           : "R:Valid Release Code, Sending Release Command.");
}

std::string releaseConfirmation(ReleaseConfirmation confirmation) {
    switch (confirmation) {
        case ReleaseConfirmation::Confirmed:
            return line("R:RELEASED and CONFIRMED") + ">";
        case ReleaseConfirmation::NotConfirmed:
            return line("R:Cmd Received - UNCONFIRMED") + ">";
        case ReleaseConfirmation::NoResponse:
            return noResponseLine();
        case ReleaseConfirmation::Never:
            break;
    }
    // Never gives an empty string, so nothing follows the verification; NoResponse gives the
    // no-response line without a leading CR LF.
    return "";
}

std::string garble(std::string_view text) {
    std::string out(text);
    bool flip = false;
    for (char& c : out) {
        // Only letters, digits, "=", ":" and "#" take part, every second of them becoming "~" from
        // the second on; other characters stay and do not advance the turn, so "AB=C" becomes
        // "A~=~".
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '=' && c != ':' && c != '#') continue;
        if (flip) c = '~';
        flip = !flip;
    }
    return out;
}

}  // namespace modemsim::reply

/*
 * Turns the release window's input into what goes to the unit, and reads the unit's answers back.
 * ReleaseCodeToSend vets the typed code before ReleaseCommandLine puts it into the line.
 * ReadCodeAnswer then sorts the first 7 characters of the answer, and RestOfCodeAnswer tells the
 * caller how many more to read. After a verified code, ReadReleaseReport and RestOfReleaseReport
 * do the same for an acoustic release's report.
 */
#include "release/release_code.h"

#include <algorithm>
#include <cctype>

#include "link/vb_text.h"

namespace {

// Five digits take in the highest code; the value check below then refuses 65536 to 99999.
constexpr std::size_t kMostCodeDigits = 5;
constexpr long kHighestCode = 65535;

}  // namespace

std::optional<std::string> ReleaseCodeToSend(const std::string& typed) {
    const std::string code = vb::Trim(typed);
    const bool digits =
        !code.empty() && code.size() <= kMostCodeDigits &&
        std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    // Example: " 65535 " trims to "65535" and is sent as it stands, while "65536" and "+5" give
    // nothing.
    if (!digits || std::stol(code) > kHighestCode) return std::nullopt;
    return code;
}

std::string ReleaseMessage(ReleaseKind kind, int16_t remoteId) {
    const std::string unit = kind == ReleaseKind::BurnWire
                                 ? "This command will release the VEXLO Modem with ID "
                                 : "This command will release the Vexlo Release with ID ";
    return unit + vb::Dec(remoteId) + "." + vb::CR + "To release, enter the release code and click SEND." +
           vb::CR + "To cancel, click the CANCEL button.";
}

std::string ConfirmFirstLine(ReleaseKind kind) {
    return kind == ReleaseKind::BurnWire ? "This will release the VEXLO Modem with ID:"
                                         : "This will release the VEXLO Release with ID:";
}

std::string ReleaseCommandLine(ReleaseKind kind, int16_t remoteId, const std::string& code) {
    return (kind == ReleaseKind::BurnWire ? "AT$N" : "AT$R") + vb::Dec(remoteId) + "," + code;
}

CodeAnswer ReadCodeAnswer(const std::string& firstPiece) {
    // Mid counts from 1, so this key is characters 5 to 7; a key matching none of the three reads
    // as Garbled.
    const std::string key = vb::Mid(firstPiece, 5, 3);
    if (key == "spo") return CodeAnswer::NoResponse;
    if (key == "Inv") return CodeAnswer::Invalid;
    if (key == "Val") return CodeAnswer::Verified;
    return CodeAnswer::Garbled;
}

int16_t RestOfCodeAnswer(CodeAnswer answer, ReleaseKind kind) {
    switch (answer) {
        case CodeAnswer::NoResponse:
            return 19;
        case CodeAnswer::Invalid:
            return 20;
        case CodeAnswer::Verified:
            // A verified answer runs to a different length for each kind of unit.
            return kind == ReleaseKind::BurnWire ? 38 : 43;
        case CodeAnswer::Garbled:
            break;
    }
    // A garbled answer has no known length, so the caller gets 0.
    return 0;
}

ReleaseReport ReadReleaseReport(const std::string& piece) {
    if (piece.size() < static_cast<std::size_t>(kReleaseReportLength)) return ReleaseReport::Garbled;
    // The size check above ensures that index 23, the 24th character, exists.
    switch (piece[kReleaseReportLength - 1]) {
        case '>':
            return ReleaseReport::NoResponse;
        case 'D':
            return ReleaseReport::Confirmed;
        case 'I':
            return ReleaseReport::NotConfirmed;
        default:
            return ReleaseReport::Garbled;
    }
}

int16_t RestOfReleaseReport(ReleaseReport report) {
    switch (report) {
        case ReleaseReport::Confirmed:
            return 3;
        case ReleaseReport::NotConfirmed:
            return 7;
        case ReleaseReport::NoResponse:
        case ReleaseReport::Garbled:
            break;
    }
    return 0;
}

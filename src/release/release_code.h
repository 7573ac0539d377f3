#pragma once
// The release command's texts and readings, as values: which code the user may send, the window's
// messages for the unit shown, the command line, and what the unit's answers say.
#include <cstdint>
#include <optional>
#include <string>

#include "release/release_status.h"

// The code as it goes to the unit: the typed digits, blanks around them dropped. Nothing when the text is
// not 1 to 5 digits of a value from 0 to 65535: a sign, a separator or an exponent would make the unit
// read another code than the one the user checked.
std::optional<std::string> ReleaseCodeToSend(const std::string& typed);

// What the release window says the command will do, for the unit shown.
std::string ReleaseMessage(ReleaseKind kind, int16_t remoteId);
// The confirmation window's first line.
std::string ConfirmFirstLine(ReleaseKind kind);
// "AT$R" or "AT$N", the ID, "," and the code, without any blank.
std::string ReleaseCommandLine(ReleaseKind kind, int16_t remoteId, const std::string& code);

// The unit's answer to the command, by characters 5 to 7 of its first 7.
enum class CodeAnswer {
    NoResponse,  // "spo": the local modem's "Response Not Received"
    Invalid,     // "Inv"
    Verified,    // "Val"
    Garbled,     // anything else
};
CodeAnswer ReadCodeAnswer(const std::string& firstPiece);
// How many more characters the rest of that answer has, by kind.
int16_t RestOfCodeAnswer(CodeAnswer answer, ReleaseKind kind);

// An acoustic release's report after a verified code, by its 24th character.
enum class ReleaseReport {
    NoResponse,    // ">"
    Confirmed,     // "D"
    NotConfirmed,  // "I"
    Garbled,       // anything else
};
ReleaseReport ReadReleaseReport(const std::string& piece);
inline constexpr int16_t kReleaseReportLength = 24;
// How many more characters follow a report (0: a no-response report takes all that waits).
int16_t RestOfReleaseReport(ReleaseReport report);

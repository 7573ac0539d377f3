#pragma once
// The release status of the remote unit: "AT$T" + ID, its reply read in fixed-length pieces and decoded
// into one message box.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// How a status reply is decoded: an acoustic release, or a modem with a burn-wire release.
enum class ReleaseKind { Release, BurnWire };

// The kind the shared state names; nothing for a plain modem.
std::optional<ReleaseKind> RemoteReleaseKind();

// What a status reply came to.
struct ReleaseStatusReading {
    enum class Outcome {
        Status,    // decoded whole: `message` and `warning` hold it
        NoRemote,  // the local modem's "no answer" line has begun; its rest is still to be collected
        Error,     // a code or field unexpected or missing (a reply cut short); nothing decoded counts
    };
    Outcome outcome = Outcome::Error;
    std::string reply;  // every character read, as received
    std::string message;
    bool warning = false;
};

// Reads the reply piece by piece through `read` (which returns at most the count asked for, fewer when
// the reply stops short) and decodes it for `kind`. It reads nothing past the first failed test. Without
// a kind no code is understood, so any reply but the "no answer" line is an error.
ReleaseStatusReading ReadReleaseStatus(std::optional<ReleaseKind> kind,
                                       const std::function<std::string(int16_t)>& read);

// Check Release Status: from on line, through the query and its box, back on line (a burn-wire unit's
// status leaves the modem in command mode while the release window is open).
void CheckReleaseStatus();

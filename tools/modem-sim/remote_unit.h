#pragma once
// Register images and the remote units the simulated local modem reaches over the acoustic link.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace modemsim {

// S-register number -> value (0..255). Only registers a modem has are present.
using Registers = std::map<int, int>;

// The unit type a remote unit reports in its register S44.
enum class UnitType { Modem = 0, Release = 1, BurnWire = 2 };

// Where a release unit stands. An acoustic release goes Armed -> Released (not yet seen free) ->
// Confirmed; a burn-wire unit goes Armed -> Burning -> Released (the burn is complete, which it also
// reports as Confirmed). A release has no burn: Burning reads as Released for it.
enum class ReleaseState { Armed, Burning, Released, Confirmed };

// What an acoustic release reports, some time after it has verified its code, about its release.
enum class ReleaseConfirmation {
    Confirmed,     // released and seen free
    NotConfirmed,  // the command came, the release is not confirmed
    NoResponse,    // the local modem heard nothing back
    Never,         // nothing reaches the program at all
};

// A healthy local modem: firmware 5.2, coprocessor fitted, 9600 bit/s RS-232 without echo, full power,
// S7 = 10 half-seconds, low band (S24 = 56), own ID 1, partner ID 7.
Registers defaultLocalRegisters();
// A healthy remote unit of the given ID and type, reporting to the local modem's ID 1.
Registers defaultRemoteRegisters(int id, UnitType type);

// ---- the datalogger: its count reply and its download ("AT$BT")

// How the unit answers "AT$BN".
enum class CountReplyForm {
    Normal,         // "=" and the 10-digit count
    NoEquals,       // the count's digits without the "=" before them
    NoDigits,       // "=" and no number after it
    Negative,       // "=" and a negative count
    AboveCapacity,  // "=" and a count larger than any datalogger holds
    BlankInDigits,  // "=" and the 10 digits with a blank for the third from the end, lost to noise
};

// How the unit sends its datalogger.
enum class DownloadFault {
    None,
    StopsPartWay,  // the link breaks after `downloadStopAfter` bytes
    Overshoot,     // sends `downloadExtra` bytes more than it counted
    Silent,        // sends nothing: the local modem reports "Response Not Received"
};

// `n` bytes of a datalogger in the form of a sensor log: numbered text lines.
std::string sampleLog(long n);

struct RemoteUnit {
    int id = 0;
    Registers regs;
    double batteryVolts = 24.2;
    double xmitVolts = 23.9;  // the transmit voltage, the one a battery check shows
    long bufferBytes = 0;     // bytes in its datalogger
    double rangeMetres = 500.0;
    int agc = 30;             // received gain it reports in its status
    double speedKnots = 0.0;  // relative speed it reports in its status

    // Faults and states, set per test.
    bool silent = false;            // never answers: the local modem reports "Response Not Received"
    bool busy = false;              // answers a voltage query with "Too busy"
    bool burnReleased = false;      // a burn-wire unit that has let go: its range replies say so
    bool longVoltageReply = false;  // answers a voltage query in its long form, which starts "Remote"
    int garbledStatusReplies = 0;   // this many of its next status replies fail their CRC check
    size_t answerCutAfter = 0;      // its answers stop after this many characters, the link lost (0: whole)
    // Registers its dump ("AT$S") shows with these texts in place of their values ("j10"), as noise on the
    // link leaves them.
    std::map<int, std::string> dumpNoise;

    // Its release, for release and burn-wire units; the status query "AT$T" reports it.
    ReleaseState releaseState = ReleaseState::Armed;
    bool tilted = false;      // an acoustic release lying over (burn-wire units report no tilt)
    bool batteryLow = false;  // the release reports its battery as low

    // On-line data that reached it while the local modem addressed it.
    std::string received;

    // Its test packets as the local modem measures them, in link tests ("ATX") and rate sweeps ("aty").
    double testSnr = 25.3;          // signal-to-noise figure of its test packets
    std::map<int, int> testErrors;  // bit errors by bit-rate index (1 to 12); an index not listed: none
    std::set<int> noSync;           // bit-rate indexes the local modem cannot synchronise to (SNR 99.9)
    std::set<int> sweepMissed;   // sweep positions (1 to 11) its next sweep leaves out; that sweep clears it
    std::set<int> sweepGarbled;  // sweep positions whose tag line arrives garbled, in every sweep
    int sweepHeardUntil = 11;    // the local modem stops hearing a sweep after this position
    int unheardCommands = 0;     // this many of its next link tests, rate and power commands go unanswered
    int unheardPowerCommands = 0;  // this many of its next power commands go unanswered, the rest heard
    // FSK tones and transponding. A unit that listens on a frequency answers each interrogation ("ATN")
    // there with `replyPings` pings at `replyKHz`, `pingSpacing` seconds apart; the tone command whose
    // letter is `releaseCommand`, sent on its frequency, releases it, and from then on it answers with
    // `releasedPings` pings (the sign of a unit that has let go).
    int listenHz = 0;  // 0: it does not transpond
    double replyKHz = 0.0;
    int replyPings = 1;
    double pingSpacing = 0.01;
    char releaseCommand = 0;  // 0: no tone releases it
    int releasedPings = 3;
    bool toneReleased = false;
    // ---- its release, for release and burn-wire units ("AT$R", "AT$N")
    long releaseCode = 12345;  // the code it accepts: 1 to 5 digits of this value, nothing else
    ReleaseConfirmation confirmation = ReleaseConfirmation::Confirmed;
    double confirmAfter = 8.0;  // seconds from an acoustic release's verification to its confirmation
    // Seconds from a burn-wire unit's verification to its message that the wire has burnt through;
    // negative: the wire never burns through.
    double burnAfter = 20.0;
    size_t burnSplitAt = 0;  // the message comes in two pieces, the second from this character (0: whole)
    // Its datalogger's bytes; the count it reports is `bufferBytes`. log() sets both.
    std::string logged;
    void log(std::string bytes) {
        logged = std::move(bytes);
        bufferBytes = static_cast<long>(logged.size());
    }
    CountReplyForm countReply = CountReplyForm::Normal;
    DownloadFault downloadFault = DownloadFault::None;
    long downloadStopAfter = 0;
    std::string downloadExtra = "EXTRA";
    size_t packetPayload = 200;       // bytes per data packet of a download
    size_t downloadChunkBytes = 700;  // the packets reach the port in pieces of this size, cut anywhere
};

}  // namespace modemsim

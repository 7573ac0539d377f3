#pragma once
// Register images and the remote units the simulated local modem reaches over the acoustic link.
#include <map>
#include <string>
#include <utility>

namespace modemsim {

// S-register number -> value (0..255). Only registers a modem has are present.
using Registers = std::map<int, int>;

// The unit type a remote unit reports in its register S44.
enum class UnitType { Modem = 0, Release = 1, BurnWire = 2 };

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

    // On-line data that reached it while the local modem addressed it.
    std::string received;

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

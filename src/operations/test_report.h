#pragma once
// The report the local modem prints after a link test or each rate of a sweep, ended by its prompt ">".
// One reader for the link test and both automatic configuration steps.
#include <cstdint>
#include <optional>
#include <string>

struct TestReport {
    bool hasMod = false;  // the report holds "MOD:", the modem's mark of a report received whole
    // Each figure as the number after its tag; nothing when the report lacks the tag.
    std::optional<double> errors;      // "ERR:", 3 characters: bit errors in the test packet
    std::optional<double> snr;         // "SNR:", 4 characters; 99.9: no synchronisation to the modulation
    std::optional<double> agc;         // "AGC:", 2 characters: receiver gain, low for a strong signal
    std::optional<double> speedKnots;  // "SPD:", 5 characters
};

// The figures are searched after "MOD:" (after the first character when the report has none).
TestReport ReadTestReport(const std::string& report);

// Waits for the report of the link test just answered, sized by the bit rate the remote unit sends at
// (an edit of the settings panel not yet set changes nothing of it); a report that ends before its prompt is
// read on up to ten single characters, each also shown in the terminal pane. At the two fastest rates the
// line the modem adds to a report it could not synchronise to is read and dropped, so it cannot pass for the
// next reply.
std::string AwaitTestReport();

// Waits for one report of a rate sweep (`count` + 1 characters). `lineMayFollow`: at this rate the modem
// adds a line to a report it could not synchronise to; it is read and dropped.
std::string AwaitSweepReport(float seconds, int16_t count, bool lineMayFollow);

// The first reply to a link test or a remote rate or power command, 9 characters within the remote
// time-out: the local modem lost (its window has been shown), the remote unit silent, or heard.
enum class FirstReply { Heard, RemoteSilent, LocalLost };
FirstReply AwaitFirstReply();
// Reads and drops the rest of the local modem's "no remote" line after its first characters, so it
// cannot pass for the next reply.
void DrainRemoteNotice();

// The test packet's length in bytes: 256 (what start-up sets the modem to) while it is not known.
int32_t TestPacketBytes();

#pragma once
// The texts the simulated modems send. Every reader of a reply looks for tags and takes fixed numbers of
// characters after them, or counts characters from the start; each form below keeps those places and
// lengths, and chooses freely only what nobody reads.
#include <map>
#include <string>
#include <string_view>

#include "modem-sim/remote_unit.h"

namespace modemsim::reply {

inline const std::string kCrLf = "\r\n";

std::string line(std::string_view text);  // text, CR LF
std::string ok();
std::string error();
std::string connect();

// Every command for a remote unit gets CR LF from the local modem at once, as it starts the acoustic
// exchange; the unit's answer, or the local modem's report that none came, follows.
//
// That report: the phrase, CR LF and the prompt. With the CR LF before it, 26 characters in which
// characters 5 to 7 read "spo"; noResponse() is the whole of it, as a test may script it at once.
std::string noResponseLine();
std::string noResponse();

// A single register: "Snn=vvv" (the value from the fifth character) or the bare value "vvv".
std::string registerValue(int number, int value, bool tagged);
// S00 to S20 as "Snn=vvv", seven to a line, then OK. A register missing from `regs` is left out, as in a
// dump that lost some of its characters on the way (a test scripts it with SimModem::answer). A register
// in `noise` stands with that text in place of its value ("S07=j10"), as in a dump hit by noise.
std::string registerDump(const Registers& regs, const std::map<int, std::string>& noise = {});

// What the coprocessor prints when it is switched on: exactly CR LF "coprocessor ver 1.5" CR LF ">".
std::string coprocessorBanner();
// A banner from a coprocessor of another version.
std::string otherCoprocessorBanner();

// Two values, each after "=" and ended by "V"; the second is the transmit voltage.
std::string voltage(double batteryVolts, double xmitVolts);
std::string tooBusy();
// A remote unit's answer to a voltage query: after the CR LF that starts the exchange 32 characters in all,
// or 63 in the long form that starts "Rem"; a busy unit's answer has three more characters after it.
std::string remoteVoltage(const RemoteUnit& unit);

// A remote unit's status: its voltage text, "#", then "=" and the 8-digit datalogger count, the 2-digit
// fields "S04=", "S06=", "S14=", "S15=", "S09=", "AGC:", the 5-character "SPD:" and "CRC:PASS" (or FAIL).
std::string status(const RemoteUnit& unit, bool crcFails);
// A remote register read: "SREGnnnn:" and the value in 5 digits.
std::string remoteRegister(int number, int value);
// The datalogger count: "=" and 10 digits.
std::string bufferCount(long bytes);
// The count as the unit's reply form has it (remote_unit.h).
std::string bufferCount(const RemoteUnit& unit);
// A range: "=" and 5 characters of whole metres at 1500 m/s; a released burn-wire unit says so first.
std::string range(const RemoteUnit& unit);
// The answer to "ATI": the firmware and coprocessor versions, ended by the prompt ">".
std::string version(int s0, bool coprocessor);
// One sample of the noise stream: two 2-digit hexadecimal levels joined by "-".
std::string noiseSample(int first, int second);

// FSK tones and transponding. A tone command is answered once the tone has been sent; a line the modem
// cannot send (vendor, frequency or command letter) is refused with a text holding "Invalid".
std::string toneSent();
std::string toneInvalid();
// One transponder reply heard during an interrogation: the reply frequency in kHz in four characters
// (" 9.5", "12.0"), "kHz  " and the two-way travel time in milliseconds followed by "ms".
std::string transponderEntry(double kHz, double travelMs);

// What a released burn-wire unit sends on its own while the link is on line.
std::string burnWireMessage();

// A data packet from the remote unit: "DATA(" count "):" payload, then the signal tags, then "<EOP>".
struct PacketTags {
    int agc = 30;
    double speedKnots = 0.0;
};
std::string dataPacket(std::string_view payload, const PacketTags& tags = {});
// The same without the tags.
std::string bareDataPacket(std::string_view payload);

// ---- Link tests and rate sweeps ----

// What the local modem measured of one test packet.
struct TestFigures {
    int errors = 0;
    double snr = 25.3;  // 99.9: the modem did not synchronise to the modulation
    int agc = 30;
    double speedKnots = 0.0;
    int bitRate = 2400;
    int bits = 2048;
};
// A test report of exactly `length` characters ending with the prompt ">": "MOD:" and after it the 3-digit
// "ERR:", the 4-character "SNR:", the 2-digit "AGC:" and the 5-character "SPD:".
std::string testReport(const TestFigures& figures, size_t length);
// What the local modem says when the remote unit's answer to a link test starts: 9 characters.
std::string linkTestHead(int id);
// A sweep's tag line: "$" and the bit rate in 5 digits, exactly `length` characters.
std::string sweepTag(int bitRate, size_t length);
// What follows a report the modem could not synchronise to, where its reader takes it: 5 characters.
std::string noSyncTrailer();
// ---- release status ("AT$T")

// A release unit's status, read in fixed-length pieces after the CR LF that starts the exchange: its
// state code at characters 3 to 5 ("ARM", "REL", "BUR"), then by type and state the second code ("NOT",
// "CON"), the burn's "ACTIVATED" or "COMPLETED", the tilt field ("OK" or "Tilted") and the battery field
// ("OK" or "Low"), each where the reader looks for it, ended by CR LF and the prompt. With the exchange's
// CR LF: 42 characters for an armed, level release with a good battery, 68 for one released but not
// confirmed, tilted, with a low battery, 39 for a burn-wire unit whose burn is complete. A plain modem
// does not know the command: "ERROR".
std::string releaseStatus(const RemoteUnit& unit);
// ---- the release command ("AT$R", "AT$N")

// A release unit's answer to the release command, after the CR LF that starts the exchange: the outcome
// at its characters 3 to 5. "Inv": the code is wrong (25 characters with its CR LF and prompt, 27 with
// the exchange's CR LF). "Val": the code is verified and the release starts (an acoustic release: 50 in
// all; a burn-wire unit: 45 in all, then its burn-wire message once the wire has burnt through).
std::string releaseCodeInvalid();
std::string releaseCodeVerified(UnitType type);
// An acoustic release's report after its verification, its 24th character telling the outcome: ">" the
// local modem heard nothing (its no-response line, exactly 24 characters), "D" released and confirmed (3
// more follow), "I" the command came but the release is not confirmed (7 more follow).
std::string releaseConfirmation(ReleaseConfirmation confirmation);

// The reply with every other character that carries meaning (letters, digits, "=", ":", "#") replaced,
// so that no tag or number survives whole; line ends and the length stay.
std::string garble(std::string_view text);

}  // namespace modemsim::reply

#pragma once
// The texts the simulated modems send. Every reader of a reply looks for tags and takes fixed numbers of
// characters after them, or counts characters from the start; each form below keeps those places and
// lengths, and chooses freely only what nobody reads.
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
// S00 to S20 as "Snn=vvv", seven to a line, then OK.
std::string registerDump(const Registers& regs);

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

// The reply with every other character that carries meaning (letters, digits, "=", ":", "#") replaced,
// so that no tag or number survives whole; line ends and the length stay.
std::string garble(std::string_view text);

}  // namespace modemsim::reply

#pragma once
// Every exchange with the local modem: opening the port, sending one command line, and the three waits
// that collect a reply. See docs/architecture.md for how an operation strings them together.
#include <cstdint>
#include <optional>
#include <string>

// The phrase the local modem sends when the remote unit did not answer (mixed case, compared exactly).
inline constexpr const char* kNoRemotePhrase = "Response Not Received";

void OpenCommPort();
void SendCommand(const std::string& command);
// Holds the line in the break state for a moment ("&Send QTV Break"); the link's mode stays as it is.
void SendBreak();
// Waits until count + 1 characters came or the time ran out; returns the reply upper-cased, the raw text
// holding kNoRemotePhrase, or "" (the local modem did not answer).
std::string WaitForResponse(float seconds, int16_t count);
// Pauses, then takes everything waiting, as received.
std::string WaitAndReadPort(float seconds);
// Waits for exactly count characters within the remote time-out; returns at most count, as received.
std::string ReadCharacters(int16_t count);
// Polls the port until `count` characters wait; false once a poll finds the deadline (monotonic clock)
// passed at the previous poll, so the first poll never times out. How the wait passes between polls:
enum class PollPause {
    Events,  // lets window events run (platform::DoEvents)
    Quiet,   // sleeps a short while and keeps the window's events waiting
};
bool WaitForCharacters(int count, double deadline, PollPause pause = PollPause::Events);
// Up to `count` of the waiting characters, as received.
std::string ReadUpTo(int count);
void DelaySeconds(float seconds);
// True while one of the waits above runs (window events are being processed inside it).
bool AnyWaitRunning();
// A wait's pass that lets window events run (DoEvents: also for a while; ProcessEvents: those pending).
// What they reach speaks for nobody: a button pressed now must ask the conversation's owner.
void DoEventsInWait();
void ProcessEventsInWait();
// Counts an operation's own loop that lets window events run as one of those waits, while it lives.
class WaitRunning {
  public:
    WaitRunning();
    ~WaitRunning();
    WaitRunning(const WaitRunning&) = delete;
    WaitRunning& operator=(const WaitRunning&) = delete;
};
int32_t HexToLong(const std::string& text);

// The remote unit's answer time in seconds, from the local modem's S7 (half of it) and the turn-around: 5.5 s
// to 72 s. An S7 outside the range a modem holds (a register text garbled on the link) counts as the
// nearest end of that range.
float RemoteTimeoutFromS7(int16_t s7);
// A command for the remote unit, relayed by the local modem: "ATEC" + ID + text (",EQ", ":ER44", ...).
std::string RemoteCommand(int16_t id, const std::string& text);

// True when the reply says the remote unit did not answer.
bool IsNoRemoteReply(const std::string& reply);

// The reply conventions in one place. An empty reply means the local modem is lost: its window is shown
// (it ends the program) and true is returned, so the caller stops.
bool LocalModemLost(const std::string& reply);
// As LocalModemLost; besides, a reply saying the remote unit did not answer runs ShowNoRemote. True when
// the caller must stop.
bool NoAnswer(const std::string& reply);
// One command and its wait; nothing when the local modem did not answer (its window has been shown).
std::optional<std::string> AskLocalModem(const std::string& command, float seconds, int16_t count);
// As AskLocalModem, for a command the remote unit must answer: nothing when either fell silent.
std::optional<std::string> AskRemoteUnit(const std::string& command, float seconds, int16_t count);

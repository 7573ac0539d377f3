#pragma once
// The far side of the serial line: a local acoustic modem taking "AT" commands and, through it, any number
// of remote units. It answers on a time source of its choosing (the tests' virtual clock or real time):
// local replies after a few milliseconds, remote replies after the acoustic round trip, and "Response Not
// Received" when the local modem's own acoustic time-out (S7 half-seconds) runs out first.
//
// Faults are plain values set per test: `options.silent`, `remote(id).silent`, `failNextReply(...)`,
// `options.chunkBytes`, `setEcho(true)`, `options.banner`, and the unit fields in remote_unit.h.
// What the program does wrong on the line the modem notes as it goes on (protocolFaults()).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "modem-sim/remote_unit.h"
#include "modem-sim/transcript.h"

namespace modemsim {

// One-shot faults for the next reply the modem sends (echo, the noise stream and remote data excepted).
enum class ReplyFault {
    None,
    Dropped,  // never sent: the local modem seems dead for one command
    Garbled,  // tags and numbers broken (reply::garble)
    Late,     // sent `options.lateBy` seconds after it was due
    Chunked,  // sent in pieces of `options.chunkBytes` (3 when that is 0), `options.chunkGap` apart
};

// What "ATS9=1" brings when S9 is not yet 1.
enum class CoprocessorBanner {
    Exact,   // CR LF "coprocessor ver 1.5" CR LF ">", and S9 becomes 1
    Other,   // a banner of another version; S9 becomes 1
    Absent,  // no coprocessor fitted: "ERROR", S9 stays
};

// How a single register query "ATSnn?" is answered. The band register S24 is read by its leading number,
// every other register from the fifth character of "Snn=vvv"; Mixed serves both.
enum class QueryForm {
    Mixed,      // S24 as the bare value "056", every other register as "Snn=vvv"
    AllTagged,  // every register as "Snn=vvv"
    AllBare,    // every register as the bare value
};

struct LocalOptions {
    bool silent = false;       // the local modem is dead: no echo, no reply, nothing
    double replyDelay = 0.03;  // local replies come this long after the command's CR
    double echoDelay = 0.001;
    double escapeGuard = 0.5;  // silence after "+++" that completes the escape (a CR completes it at once)
    // Silence on line that must come before "+++" for it to be an escape; 0: any "+++" escapes. A "+++"
    // that follows data sooner is data.
    double escapeSilenceBefore = 0;
    double acousticOverhead = 3.5;  // a remote reply takes this plus the round trip at 1500 m/s
    double bannerDelay = 1.0;       // the coprocessor starting up
    double lateBy = 3.0;            // extra delay of a ReplyFault::Late reply
    size_t chunkBytes = 0;          // every reply in pieces of this many bytes (0: in one piece)
    double chunkGap = 0.05;         // between pieces
    CoprocessorBanner banner = CoprocessorBanner::Exact;
    QueryForm queryForm = QueryForm::Mixed;
    bool busy = false;  // "ATV" answers "Too busy"
    double batteryVolts = 24.4;
    double xmitVolts = 24.1;
    int noiseFirst = 0x3C;  // the noise stream's two levels
    int noiseSecond = 0x40;
    double noiseInterval = 0.25;
    bool checkLineSpeed = true;  // bytes sent at another speed than the modem's (S3) are lost both ways

    // --- noise stream script
    // The noise stream's levels, one sample after another from "ATT2" on; once they have run out the
    // stream repeats the last one, or, with noiseScriptStops, falls silent (a modem that stopped sending)
    // until "ATT1". Empty: every sample is noiseFirst-noiseSecond.
    std::vector<std::pair<int, int>> noiseScript;
    bool noiseScriptStops = false;
    // The first sample comes noiseInterval + noisePhase after "ATT2", so a test can keep samples clear of
    // the moments the program reads.
    double noisePhase = 0.0;
    // Handshaking: the cable's RTS and CTS lines. Without them a side using RTS/CTS never sees the other
    // ready: the modem with S11 1 or 2 sends nothing, the program's port with RTS/CTS sends nothing.
    bool rtsCtsLines = true;
};

// What the program sent that the modem, in the mode it is in, cannot take as the program means it: the modem
// behaves as a real one does, and notes it here.
struct ProtocolFault {
    enum class Kind {
        // On line, a line that holds a command ("AT" first, after any "+" of an escape that did not come off,
        // in either case) and ends in CR: it went to the remote unit as data. "ATO" on line is one.
        CommandLineOnLine,
        // "+++" while already in command mode: nothing to escape from; the pluses stand before the next
        // command line, which the modem still finds.
        EscapeInCommandMode,
    };
    Kind kind = Kind::CommandLineOnLine;
    double time = 0;   // when its last character came
    std::string line;  // as received, without its CR; "+++" for an escape
};
// One line: the time, the mode the modem was in, and the line as received.
std::string describe(const ProtocolFault& fault);

class SimModem {
  public:
    using TimeSource = std::function<double()>;
    // Answers a command line (from its "AT" on, as received) in place of the modem: a text to send after the
    // local reply delay ("" sends nothing), or std::nullopt to leave the command to the modem.
    using CommandHook = std::function<std::optional<std::string>(const std::string& command)>;

    explicit SimModem(TimeSource now);

    // The program's side of the line.
    double now() const { return now_(); }
    // Bytes the program's port sent at `sentAt` (now when not given; a port that sends slowly reports the
    // moment its first byte left).
    void hostWrite(const std::string& bytes, std::optional<double> sentAt = std::nullopt);
    std::string takeDue();  // everything the modem has sent by now
    // When the modem next has something to do (a reply falling due, an escape's guard ending, a noise
    // sample), for a real-time loop's wait; std::nullopt when it waits only for the program.
    std::optional<double> nextEventTime() const;
    void setBreak(bool on);
    void setHostSpeed(int bitsPerSecond);  // the speed the program's port runs at; 0 = unknown (accepted)
    // The program's port handshaking as the serial control counts it: 0 none, 1 XON/XOFF, 2 RTS/CTS.
    void setHostHandshaking(int mode) { hostHandshaking_ = mode; }
    void portOpened();  // what the modem sent while the port was closed is lost
    void portClosed();

    // The local modem.
    LocalOptions options;
    int reg(int number) const;  // -1 when the modem has no such register
    const Registers& registers() const { return regs_; }
    // Sets a register as if the modem had been powered up with it (stored too; S3 also sets the line speed).
    void setReg(int number, int value);
    bool onLine() const { return onLine_; }
    void setOnLine(bool onLine) { onLine_ = onLine; }
    bool echo() const;
    void setEcho(bool on);
    int lineSpeed() const { return lineSpeed_; }
    bool noiseRunning() const { return noiseNext_.has_value(); }
    // Ping mode ("ATT4" until the letter "X"): single raw letters, no command lines.
    bool pingMode() const { return pingMode_; }
    bool pinging() const { return pinging_; }
    int pingKHz() const { return pingKHz_; }
    void failNextReply(ReplyFault fault) { nextFault_ = fault; }
    void onCommand(CommandHook hook) { hooks_.push_back(std::move(hook)); }
    // Answers exactly this command line (from its "AT" on, as received) with `text`, every time, `delay`
    // seconds after its CR (the local reply delay when not given). Hooks come first.
    void answer(const std::string& command, std::string text, std::optional<double> delay = std::nullopt) {
        answers_[command] = {std::move(text), delay};
    }

    // Remote units.
    RemoteUnit& addRemote(int id, UnitType type = UnitType::Modem);
    void removeRemote(int id) { remotes_.erase(id); }
    RemoteUnit& remote(int id);  // throws std::out_of_range for an absent unit
    bool hasRemote(int id) const { return remotes_.count(id) != 0; }
    // Bytes a remote unit sends over the link (data packets, the burn-wire message), reaching the port
    // `delay` seconds from now; ReplyFault and chunking apply as to replies.
    void sendFromRemote(const std::string& bytes, double delay = 0.0);
    // Seconds from a command to the unit's answer: the acoustic overhead and the sound's way there and back.
    double roundTrip(const RemoteUnit& unit) const;

    const Transcript& transcript() const { return transcript_; }
    std::vector<std::string> commandsSent() const { return transcript_.commandsSent(); }
    // Every fault in the order it came. The modem cannot tell a typed line or a file's line that begins with
    // "at" from a command, nor a start-up's probe "+++" (the program cannot know the mode yet) from a stray
    // escape: a test judges the span it drove.
    const std::vector<ProtocolFault>& protocolFaults() const { return faults_; }
    // The registers as "AT&W" last stored them (or as powered up); they differ from registers() after a
    // write that was never stored.
    const Registers& storedRegisters() const { return stored_; }

  private:
    struct Pending {
        double due;
        std::string bytes;
    };
    using Answer = std::function<std::string(RemoteUnit&)>;
    struct Scripted {
        std::string text;
        std::optional<double> delay;
    };

    void catchUp();
    void enqueue(std::string bytes, double due);
    void sendAt(const std::string& text, double due);  // a reply, with the fault and chunking that apply
    void reply(const std::string& text);               // a local reply, after the reply delay
    void receiveOnLine(char c, double t);
    void forwardData(const std::string& bytes);
    void completeEscape(double t);
    void noteOnLineChar(char c, double t);
    void receiveCommandChar(char c, double t);
    void runCommand(const std::string& line);
    bool runLocalCommand(const std::string& cmd);
    bool runRemoteCommand(const std::string& cmd);
    bool runUnitCommand(const std::string& cmd);
    bool runToneCommand(const std::string& cmd);
    void sendTone(int hz, char command);
    void interrogate(int hz);
    bool runRegisterCommand(const std::string& cmd);
    bool runReleaseCommand(const std::string& cmd);
    std::string releaseAnswer(RemoteUnit& unit, UnitType kind, const std::string& code);
    void startDownload(int id);
    void writeRegister(int number, int value);
    void acoustic(int id, const Answer& answer);
    RemoteUnit* reachable(int id);
    int nearestReachable();  // -1 when no unit is in range
    bool lineSpeedMatches() const;
    std::optional<std::string> nextNoiseSample();
    size_t takePingLetters(const std::string& bytes, double t);  // how many bytes ping mode took
    void receivePingLetter(char c);

    // Link tests, rate sweeps and the remote's bit rate.
    bool runLinkCommand(const std::string& cmd);
    // nullptr when the unit does not hear this command; `kindUnheard` counts the commands of its kind it
    // is still to miss.
    RemoteUnit* answering(int id, int RemoteUnit::*kindUnheard = nullptr);
    void exchangeBare(int id, const Answer& answer, int RemoteUnit::*kindUnheard = nullptr);
    void linkTest(int id);
    void sweep(int id);
    int packetBits() const;  // the test packet the local modem's S12 asks for
    double packetSeconds(int bitRateIndex) const;
    void noResponseAfterTimeout(double from);
    bool hostMaySend() const;   // the handshaking lets the program's bytes through
    bool modemMaySend() const;  // and the modem's

    TimeSource now_;
    Registers regs_;
    Registers stored_;
    Registers factory_;
    bool onLine_ = false;
    bool portOpen_ = true;
    int hostSpeed_ = 0;
    int hostHandshaking_ = 0;
    int lineSpeed_ = 0;
    std::string commandLine_;
    std::string onLineLine_;  // what came on line since the last CR, for the fault record
    int commandPluses_ = 0;   // "+" in a row in command mode
    std::vector<ProtocolFault> faults_;
    int heldPluses_ = 0;
    double lastOnLineByteAt_ = -1e9;
    double escapeSince_ = 0;
    std::optional<double> noiseNext_;
    size_t noiseSamplesSent_ = 0;
    bool pingMode_ = false;
    bool pinging_ = false;
    int pingKHz_ = 3;
    std::optional<std::string> pingDigits_;  // after "F", until "K"
    ReplyFault nextFault_ = ReplyFault::None;
    std::vector<CommandHook> hooks_;
    std::map<std::string, Scripted> answers_;
    std::map<int, RemoteUnit> remotes_;
    std::deque<Pending> outbox_;
    // What a unit sends on its own later (a release's confirmation, a burn-wire message), in due order,
    // and what changes in the unit when it goes.
    struct Scheduled {
        double due;
        std::string bytes;
        std::function<void()> then;
    };
    void schedule(double due, std::string bytes, std::function<void()> then = {});
    std::deque<Scheduled> scheduled_;
    std::deque<Pending> downloadStream_;  // a datalogger download's pieces, already timed
    std::string ready_;
    double lastDue_ = 0;
    Transcript transcript_;
    int sweepsSinceOnLine_ = 0;  // a repeated sweep request in one command session gets the short form
};

}  // namespace modemsim

/*
 * Simulates a local acoustic modem on the program's serial line, with remote units behind it. Host
 * bytes arrive through hostWrite: ping-mode letters first, then either on-line data (escape
 * detection, forwarding to the addressed unit) or command characters gathered into a line that
 * runCommand tries against hooks, scripted answers and then each command family in a fixed order,
 * ending in ERROR. Replies are not sent at once: sendAt applies the one-shot reply fault and
 * queues timed pieces in outbox_, scheduled_ holds timed texts with callbacks, and downloadStream_
 * holds download pieces. catchUp, called on each entry from the program, moves whatever is due by
 * the clock into ready_, which takeDue hands over. Acoustic exchanges are timed from the unit's
 * range at 1500 m/s plus an overhead, against the S7 time-out.
 */
#include "modem-sim/sim_modem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <regex>
#include <sstream>
#include <utility>

#include "modem-sim/replies.h"

namespace modemsim {
namespace {

// The command line keeps at most this many characters; receiveCommandChar drops the oldest beyond
// it.
constexpr size_t kCommandBufferBytes = 256;

// The frequencies the transducer can ping at, in kHz.
constexpr int kLowestPingKHz = 3;
// Inclusive band checked by the 'K' ping letter.
constexpr int kHighestPingKHz = 42;

// Serial speed of the S3 speed code (S3 mod 8); 0 for a code that names none.
int speedOfSerialWord(int s3) {
    // Only S3 mod 8 counts, so the echo bit 128 leaves the speed alone: S3 = 130 gives code 2,
    // 9600. Codes 4, 6 and 7 give 0, which never equals a nonzero host speed, so lineSpeedMatches
    // then fails unless the host speed is 0 or the check is off.
    switch (s3 % 8) {
        case 0:
            return 2400;
        case 1:
            return 4800;
        case 2:
            return 9600;
        case 3:
            return 19200;
        case 5:
            return 1200;
        default:
            return 0;
    }
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmedRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// Registers that belong to the hardware and survive a factory reset.
bool isHardwareRegister(int number) {
    // AT&F skips these four, keeping their current values.
    return number == 0 || number == 9 || number == 24 || number == 44;
}

// The largest value a register holds: the turnaround time S40 counts tenths of a millisecond up to 99.9 ms.
int largestValue(int number) {
    return number == 40 ? 999 : 255;
}

// Digits of a command, held below any ID or register so that a flood of digits is just a big number.
int number(const std::ssub_match& digits) {
    // Length decides, not value: seven or more digits give 999999, even "0000012", so stoi is
    // never handed a number too large for int.
    const std::string text = digits.str();
    return text.size() > 6 ? 999999 : std::stoi(text);
}

// A line that holds a command once the pluses of an escape that did not come off, and a LF left over from
// the line before, are passed.
bool holdsCommand(const std::string& line) {
    // "++at" and "\nAT" count as commands; "+++" alone finds no start and does not; "a" yields the
    // one-character "A", which is not "AT".
    const size_t start = line.find_first_not_of("+\n");
    return start != std::string::npos && upper(line.substr(start, 2)) == "AT";
}

}  // namespace

// For example time 12.5 on line gives: 12.500 s on line: "ATV".
std::string describe(const ProtocolFault& fault) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f s ", fault.time);
    const bool onLine = fault.kind == ProtocolFault::Kind::CommandLineOnLine;
    return time + std::string(onLine ? "on line: \"" : "in command mode: \"") + fault.line + "\"";
}

// stored_ and factory_ start as copies of the defaults; at() throws if the defaults lack S3.
SimModem::SimModem(TimeSource now)
    : now_(std::move(now)), regs_(defaultLocalRegisters()), stored_(regs_), factory_(regs_) {
    lineSpeed_ = speedOfSerialWord(regs_.at(3));
}

// -1 stands for a register that does not exist, which runRegisterCommand and writeRegister answer
// with ERROR.
int SimModem::reg(int number) const {
    const auto it = regs_.find(number);
    return it == regs_.end() ? -1 : it->second;
}

// Writes the live and the stored copy alike and retunes the line speed for S3, whereas ATSn=
// through writeRegister changes only the live value and never the speed.
void SimModem::setReg(int number, int value) {
    regs_[number] = value;
    stored_[number] = value;
    if (number == 3) lineSpeed_ = speedOfSerialWord(value);
}

// Echo is bit 7 of S3.
bool SimModem::echo() const {
    return (reg(3) & 128) != 0;
}

void SimModem::setEcho(bool on) {
    setReg(3, on ? reg(3) | 128 : reg(3) & ~128);
}

// An existing unit with the same ID is replaced whole, keeping nothing of its state.
RemoteUnit& SimModem::addRemote(int id, UnitType type) {
    RemoteUnit& unit = remotes_[id];
    unit = RemoteUnit{};
    unit.id = id;
    unit.regs = defaultRemoteRegisters(id, type);
    return unit;
}

// Throws std::out_of_range for an unknown ID, so callers check hasRemote first.
RemoteUnit& SimModem::remote(int id) {
    return remotes_.at(id);
}

// ---- the line ----

void SimModem::catchUp() {
    const double t = now_();
    // A completed escape is dated at the guard time's end, not at the moment it is noticed, so its
    // OK's timing does not depend on how often the program polls.
    if (heldPluses_ == 3 && t >= escapeSince_ + options.escapeGuard)
        completeEscape(escapeSince_ + options.escapeGuard);
    // Each interval tick already passed yields a sample at its own time; a nullopt sample skips
    // the tick but the ticks continue.
    while (noiseNext_ && *noiseNext_ <= t) {
        if (auto sample = nextNoiseSample()) enqueue(std::move(*sample), *noiseNext_);
        *noiseNext_ += options.noiseInterval;
    }
    // Scheduled entries come out in due order; the callback runs before the bytes are queued, and
    // enqueue may push them later behind what is already queued.
    while (!scheduled_.empty() && scheduled_.front().due <= t) {
        Scheduled due = std::move(scheduled_.front());
        scheduled_.pop_front();
        if (due.then) due.then();
        enqueue(std::move(due.bytes), due.due);
    }
    for (;;) {
        // The two queues meet on the one line in the order their pieces fall due.
        const bool streamFirst = !downloadStream_.empty() &&
                                 (outbox_.empty() || downloadStream_.front().due < outbox_.front().due);
        std::deque<Pending>& next = streamFirst ? downloadStream_ : outbox_;
        if (next.empty() || next.front().due > t) break;
        Pending piece = std::move(next.front());
        next.pop_front();
        transcript_.add(piece.due, TranscriptEvent::Kind::ModemSent, piece.bytes);
        // Sent at a speed the program's port does not run at, or while it is closed: lost.
        if (portOpen_ && lineSpeedMatches() && modemMaySend()) ready_ += piece.bytes;
    }
}

void SimModem::enqueue(std::string bytes, double due) {
    // One serial line: nothing overtakes what was sent before it.
    lastDue_ = std::max(due, lastDue_);
    outbox_.push_back({lastDue_, std::move(bytes)});
}

void SimModem::sendAt(const std::string& text, double due) {
    // Returns before the fault is taken, so an empty text leaves the armed fault for the next real
    // reply.
    if (text.empty()) return;
    const ReplyFault fault = std::exchange(nextFault_, ReplyFault::None);
    if (fault == ReplyFault::Dropped) return;
    const std::string bytes = fault == ReplyFault::Garbled ? reply::garble(text) : text;
    if (fault == ReplyFault::Late) due += options.lateBy;
    size_t piece = options.chunkBytes;
    // A Chunked fault with no chunk size set uses 3-byte pieces: 10 bytes become 3, 3, 3 and 1,
    // each chunkGap after the one before.
    if (fault == ReplyFault::Chunked && piece == 0) piece = 3;
    if (piece == 0) {
        enqueue(bytes, due);
        return;
    }
    for (size_t i = 0; i < bytes.size(); i += piece, due += options.chunkGap)
        enqueue(bytes.substr(i, piece), due);
}

void SimModem::reply(const std::string& text) {
    sendAt(text, now_() + options.replyDelay);
}

// Anything that fell due since the last call is collected first, so a poll never misses a due
// piece.
std::string SimModem::takeDue() {
    catchUp();
    return std::exchange(ready_, {});
}

// The earliest of the noise tick, each queue's front and a pending escape deadline; nullopt when
// nothing is pending, so the caller can sleep until then.
std::optional<double> SimModem::nextEventTime() const {
    std::optional<double> next = noiseNext_;
    const auto sooner = [&next](double t) { next = next ? std::min(*next, t) : t; };
    if (!outbox_.empty()) sooner(outbox_.front().due);
    if (!scheduled_.empty()) sooner(scheduled_.front().due);
    if (!downloadStream_.empty()) sooner(downloadStream_.front().due);
    if (heldPluses_ == 3) sooner(escapeSince_ + options.escapeGuard);
    return next;
}

void SimModem::hostWrite(const std::string& bytes, std::optional<double> sentAt) {
    // Replies due before this write are released before its bytes can act; sentAt lets the caller
    // date the bytes instead of using the clock.
    catchUp();
    const double t = sentAt.value_or(now_());
    const size_t taken = takePingLetters(bytes, t);
    if (taken == bytes.size()) return;
    const std::string rest = bytes.substr(taken);
    // Transcribed before the checks, so bytes a silent, mismatched or blocked modem ignores still
    // appear in the transcript.
    transcript_.hostBytes(t, rest, onLine_);
    if (options.silent || !lineSpeedMatches() || !hostMaySend()) return;
    for (const char c : rest) {
        if (onLine_) {
            receiveOnLine(c, t);
        } else {
            receiveCommandChar(c, t);
        }
    }
}

// A break only appears in the transcript; it has no effect on the modem.
void SimModem::setBreak(bool on) {
    catchUp();
    transcript_.add(now_(), on ? TranscriptEvent::Kind::BreakOn : TranscriptEvent::Kind::BreakOff);
}

void SimModem::setHostSpeed(int bitsPerSecond) {
    hostSpeed_ = bitsPerSecond;
}

bool SimModem::lineSpeedMatches() const {
    // A host speed of 0 is accepted against any line speed.
    return !options.checkLineSpeed || hostSpeed_ == 0 || hostSpeed_ == lineSpeed_;
}

// --- Handshaking against the cable
// Each side using RTS/CTS sends only while it sees the other's line raised; with both lines in the cable
// every pairing passes, as a real modem and port do.
namespace {
// The value of hostHandshaking_ for a port that uses RTS/CTS.
constexpr int kPortRtsCts = 2;
// S11 values that put the modem itself on hardware handshaking.
bool isHardwareHandshaking(int s11) {
    return s11 == 1 || s11 == 2;
}
}  // namespace

// The host is held back only when the cable lacks the RTS/CTS lines and its port insists on them.
bool SimModem::hostMaySend() const {
    return options.rtsCtsLines || hostHandshaking_ != kPortRtsCts;
}

bool SimModem::modemMaySend() const {
    return options.rtsCtsLines || !isHardwareHandshaking(reg(11));
}

void SimModem::portOpened() {
    catchUp();
    // Anything ready but not yet taken is discarded at open, and at close below, so no byte from
    // before reaches the next session.
    ready_.clear();
    portOpen_ = true;
    transcript_.add(now_(), TranscriptEvent::Kind::PortOpen);
}

void SimModem::portClosed() {
    catchUp();
    ready_.clear();
    portOpen_ = false;
    transcript_.add(now_(), TranscriptEvent::Kind::PortClose);
}

void SimModem::sendFromRemote(const std::string& bytes, double delay) {
    sendAt(bytes, now_() + delay);
}

// ---- on line ----

void SimModem::receiveOnLine(char c, double t) {
    noteOnLineChar(c, t);
    // Taken before lastOnLineByteAt_ is updated: a first "+" counts only after escapeSilenceBefore
    // seconds without on-line data.
    const bool quietBefore = t - lastOnLineByteAt_ >= options.escapeSilenceBefore;
    lastOnLineByteAt_ = t;
    if (heldPluses_ == 3) {
        // Three pluses and then CR complete the escape at once; with nothing after them catchUp
        // completes it at the guard time's end.
        if (c == '\r') {
            completeEscape(t);
            return;
        }
        // Something inside the guard time: it was data after all.
        forwardData("+++");
        heldPluses_ = 0;
    }
    if (c == '+' && (heldPluses_ > 0 || quietBefore)) {
        if (++heldPluses_ == 3) escapeSince_ = t;
        return;
    }
    // Fewer than three held pluses followed by another character go out together: "++x" is
    // forwarded as one text.
    std::string data(static_cast<size_t>(heldPluses_), '+');
    heldPluses_ = 0;
    forwardData(data + c);
}

// Collects every on-line character into lines; a line that reads as an AT command at its CR is
// recorded as a fault, as the host typed a command while still on line.
void SimModem::noteOnLineChar(char c, double t) {
    if (c != '\r') {
        onLineLine_ += c;
        return;
    }
    const std::string line = std::exchange(onLineLine_, {});
    if (holdsCommand(line)) faults_.push_back({ProtocolFault::Kind::CommandLineOnLine, t, line});
}

void SimModem::forwardData(const std::string& bytes) {
    // Data for an unreachable or silent unit, or one S14 does not name, is dropped.
    if (RemoteUnit* unit = reachable(reg(14))) unit->received += bytes;
}

void SimModem::completeEscape(double t) {
    // Clears the on-line and command-line state, so nothing held before the escape carries into
    // command mode; the OK follows replyDelay after the escape's time.
    heldPluses_ = 0;
    lastOnLineByteAt_ = -1e9;  // only data on line counts against the next escape
    transcript_.endOnLineData(t);
    onLine_ = false;
    commandLine_.clear();
    onLineLine_.clear();
    commandPluses_ = 0;
    sendAt(reply::ok(), t + options.replyDelay);
}

// ---- command mode ----

void SimModem::receiveCommandChar(char c, double t) {
    // The fault is recorded when the count reaches exactly 3, so "++++" records one fault, not
    // two.
    commandPluses_ = c == '+' ? commandPluses_ + 1 : 0;
    if (commandPluses_ == 3) faults_.push_back({ProtocolFault::Kind::EscapeInCommandMode, t, "+++"});
    // Queued straight into the outbox, so the one-shot reply fault never touches an echoed
    // character.
    if (echo()) enqueue(std::string(1, c), now_() + options.echoDelay);
    if (c == '\r') {
        runCommand(std::exchange(commandLine_, {}));
        return;
    }
    // An LF right after the CR that ended a line is dropped; an LF inside a line is kept.
    if (c == '\n' && commandLine_.empty()) return;
    // Like a real command buffer it is short: a line that never ends keeps only its tail.
    if (commandLine_.size() >= kCommandBufferBytes) commandLine_.erase(0, 1);
    commandLine_ += c;
}

void SimModem::runCommand(const std::string& line) {
    // Whatever stands before "AT" (a stray escape, line noise) is not part of the command.
    const std::string upperLine = upper(line);
    const size_t at = upperLine.find("AT");
    // A line without "AT" anywhere is ignored without any reply.
    if (at == std::string::npos) return;
    // Hooks and scripted answers see the text from "AT" on in its original case and untrimmed; the
    // built-in commands see it upper-cased with trailing blanks and tabs removed.
    const std::string original = line.substr(at);
    // The first hook to return an answer wins and nothing else runs.
    for (const auto& hook : hooks_) {
        if (auto answer = hook(original)) {
            reply(*answer);
            return;
        }
    }
    if (const auto scripted = answers_.find(original); scripted != answers_.end()) {
        // A scripted answer goes through sendAt, so an armed fault applies to it too.
        sendAt(scripted->second.text, now_() + scripted->second.delay.value_or(options.replyDelay));
        return;
    }
    const std::string cmd = trimmedRight(upperLine.substr(at));
    // Families are tried in this order and the first to return true wins; one that matches but
    // returns false, as runUnitCommand does for a mismatched range write, lets the line fall
    // through to ERROR.
    if (!runLocalCommand(cmd) && !runRegisterCommand(cmd) && !runRemoteCommand(cmd) && !runLinkCommand(cmd) &&
        !runToneCommand(cmd))
        reply(reply::error());
}

bool SimModem::runLocalCommand(const std::string& cmd) {
    if (cmd == "AT") {
        reply(reply::ok());
    } else if (cmd == "ATO") {
        onLine_ = true;
        sweepsSinceOnLine_ = 0;
        reply(reply::connect());
    } else if (cmd == "AT&W") {
        // AT&W stores the live registers; it does not change the line speed.
        stored_ = regs_;
        reply(reply::ok());
    } else if (cmd == "AT&F") {
        // Restores the factory value of every register except the hardware ones; the restored S3
        // does not retune lineSpeed_, which only ATES and setReg do.
        for (const auto& [n, v] : factory_)
            if (!isHardwareRegister(n)) regs_[n] = v;
        reply(reply::ok());
    } else if (cmd == "ATES") {
        // Line speed is checked when a piece is delivered, so this OK reaches the program only if
        // its port already runs at the stored speed.
        reply(reply::ok());
        lineSpeed_ = speedOfSerialWord(stored_.at(3));
    } else if (cmd == "ATV") {
        reply(options.busy ? reply::tooBusy()
                           : reply::line(reply::voltage(options.batteryVolts, options.xmitVolts)));
    } else if (cmd == "ATI") {
        reply(reply::version(reg(0), reg(9) == 1));
    } else if (cmd == "ATT2") {
        // Starts the noise stream without an OK; the first sample comes after the interval plus
        // the phase.
        noiseNext_ = now_() + options.noiseInterval + options.noisePhase;
        noiseSamplesSent_ = 0;
    } else if (cmd == "ATT1") {
        noiseNext_.reset();
        reply(reply::ok());
    } else if (cmd == "ATT4") {
        // From now on hostWrite passes every byte to takePingLetters until an "X".
        pingMode_ = true;
        reply(reply::ok());
    } else if (cmd == "ATS?") {
        // Dumps the live registers, never with noise.
        reply(reply::registerDump(regs_));
    } else {
        return false;
    }
    return true;
}

bool SimModem::runRegisterCommand(const std::string& cmd) {
    static const std::regex query(R"(ATS(\d{1,2})\?)");
    // "ATS5*3" writes like "ATS5=3"; a value is at most three digits, so 999 is the largest that
    // reaches writeRegister.
    static const std::regex write(R"(ATS(\d{1,2})[=*](\d{1,3}))");
    std::smatch m;
    if (std::regex_match(cmd, m, query)) {
        const int n = number(m[1]);
        // In the mixed form only S24 comes back bare.
        const bool tagged =
            options.queryForm == QueryForm::AllTagged || (options.queryForm == QueryForm::Mixed && n != 24);
        reply(reg(n) < 0 ? reply::error() : reply::registerValue(n, reg(n), tagged));
        return true;
    }
    if (std::regex_match(cmd, m, write)) {
        writeRegister(number(m[1]), number(m[2]));
        return true;
    }
    return false;
}

void SimModem::writeRegister(int n, int value) {
    // S0 is read-only, an unknown register is refused, and a value over the register's maximum is
    // refused: 300 for S40 is taken, 300 for S5 gets ERROR.
    if (n == 0 || reg(n) < 0 || value > largestValue(n)) {
        reply(reply::error());
        return;
    }
    // Switching the coprocessor on answers with its banner after bannerDelay instead of OK;
    // writing 1 when S9 is already 1 falls through to a plain OK.
    if (n == 9 && value == 1 && reg(9) != 1) {
        if (options.banner == CoprocessorBanner::Absent) {
            reply(reply::error());
            return;
        }
        regs_[9] = 1;
        const bool exact = options.banner == CoprocessorBanner::Exact;
        sendAt(exact ? reply::coprocessorBanner() : reply::otherCoprocessorBanner(),
               now_() + options.bannerDelay);
        return;
    }
    regs_[n] = value;
    reply(reply::ok());
}

// ---- noise stream and ping mode ----

std::optional<std::string> SimModem::nextNoiseSample() {
    // Without a script the same levels repeat for ever; with one, samples follow it in order and
    // then either stop or repeat its last entry: a two-entry script gives entries 0, 1, 1, 1 and
    // so on.
    const auto& script = options.noiseScript;
    const size_t index = noiseSamplesSent_++;
    if (script.empty()) return reply::noiseSample(options.noiseFirst, options.noiseSecond);
    if (index >= script.size() && options.noiseScriptStops) return std::nullopt;
    const auto& [first, second] = script[std::min(index, script.size() - 1)];
    return reply::noiseSample(first, second);
}

// In ping mode every byte is taken and transcribed as a ping letter, even when the modem is silent
// or the speed is wrong; only an acted-on "X" ends the mode and returns the rest of the bytes to
// hostWrite.
size_t SimModem::takePingLetters(const std::string& bytes, double t) {
    size_t taken = 0;
    // Each letter acts as it arrives; "X" hands the rest of the bytes back to the command interpreter.
    while (pingMode_ && taken < bytes.size()) {
        const char c = bytes[taken++];
        transcript_.add(t, TranscriptEvent::Kind::HostPing, std::string(1, c));
        if (!options.silent && lineSpeedMatches()) receivePingLetter(c);
    }
    return taken;
}

void SimModem::receivePingLetter(char c) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Digits after "F" are collected up to three, the rest ignored.
    if (pingDigits_ && std::isdigit(static_cast<unsigned char>(c))) {
        if (pingDigits_->size() < 3) *pingDigits_ += c;
        return;
    }
    // Any non-digit ends the digit collection; the digits gathered are offered to this letter
    // only.
    const std::optional<std::string> digits = std::exchange(pingDigits_, std::nullopt);
    switch (letter) {
        case 'P':
            pinging_ = true;
            break;
        case 'S':
            pinging_ = false;
            break;
        case 'F':
            pingDigits_ = "";
            break;
        case 'K': {
            // A frequency outside the transducer's band is not taken.
            const int kHz = digits && !digits->empty() ? std::stoi(*digits) : 0;
            if (kHz >= kLowestPingKHz && kHz <= kHighestPingKHz) pingKHz_ = kHz;
            break;
        }
        case 'X':
            pingMode_ = false;
            pinging_ = false;
            reply(reply::ok());
            break;
        default:
            break;  // anything else means nothing in ping mode
    }
}

// ---- over the acoustic link ----

double SimModem::roundTrip(const RemoteUnit& unit) const {
    // At 500 m with overhead 3.5: 3.5 + 2 × 500 / 1500 = 4.167 s.
    return options.acousticOverhead + 2.0 * unit.rangeMetres / 1500.0;
}

RemoteUnit* SimModem::reachable(int id) {
    const auto it = remotes_.find(id);
    if (it == remotes_.end() || it->second.silent) return nullptr;
    // A unit is reachable when its round trip fits the local time-out of S7 half-seconds: S7 = 10
    // allows 5 s, so the 4.167 s unit above answers, while at S7 = 8 (4 s) it does not.
    return roundTrip(it->second) <= reg(7) * 0.5 ? &it->second : nullptr;
}

int SimModem::nearestReachable() {
    // Every unit in range answers the search; the nearest one's answer is the one heard.
    int nearest = -1;
    for (const auto& [id, unit] : remotes_)
        if (reachable(id) && (nearest < 0 || roundTrip(unit) < roundTrip(remotes_.at(nearest)))) nearest = id;
    return nearest;
}

void SimModem::acoustic(int id, const Answer& answer) {
    const double sent = now_();
    // The exchange's CR LF is queued directly and so is never hit by a reply fault.
    enqueue(reply::kCrLf, sent + options.replyDelay);
    if (RemoteUnit* unit = reachable(id)) {
        // The answer is built now, so its state changes (a cleared log, a written register) take
        // effect at command time, though the text arrives one round trip later.
        std::string text = answer(*unit);
        // A unit set to cut its answers sends only the first answerCutAfter characters.
        if (unit->answerCutAfter > 0) text.resize(std::min(text.size(), unit->answerCutAfter));
        sendAt(text, sent + roundTrip(*unit));
    } else {
        // The local modem gives up after its own acoustic time-out, S7 half-seconds.
        sendAt(reply::noResponseLine(), sent + std::max(reg(7), 0) * 0.5);
    }
}

bool SimModem::runRemoteCommand(const std::string& cmd) {
    // Each command names its unit by digits after the letters; number() caps an overlong ID at
    // 999999, which no unit has.
    static const std::regex range(R"(ATR(\d+))");
    static const std::regex voltage(R"(AT\$V(\d+))");
    static const std::regex bufferCount(R"(AT\$BN(\d+))");
    static const std::regex bufferClear(R"(AT\$BC(\d+))");
    static const std::regex download(R"(AT\$BT(\d+))");
    static const std::regex dump(R"(AT\$S(\d+))");
    static const std::regex power(R"(AT\$P(\d+),(\d+))");
    static const std::regex releaseStatus(R"(AT\$T(\d+))");
    std::smatch m;
    if (std::regex_match(cmd, m, range)) {
        acoustic(number(m[1]), [](RemoteUnit& u) { return reply::range(u); });
    } else if (std::regex_match(cmd, m, voltage)) {
        acoustic(number(m[1]), [](RemoteUnit& u) { return reply::remoteVoltage(u); });
    } else if (std::regex_match(cmd, m, bufferCount)) {
        acoustic(number(m[1]), [](RemoteUnit& u) { return reply::bufferCount(u); });
    } else if (std::regex_match(cmd, m, bufferClear)) {
        acoustic(number(m[1]), [](RemoteUnit& u) {
            u.log({});
            return reply::ok();
        });
    } else if (std::regex_match(cmd, m, download)) {
        startDownload(number(m[1]));
    } else if (std::regex_match(cmd, m, dump)) {
        int id = number(m[1]);
        // 255 asks whichever unit answers first, the nearest reachable one.
        if (id == 255) id = nearestReachable();
        acoustic(id, [](RemoteUnit& u) { return reply::registerDump(u.regs, u.dumpNoise); });
    } else if (std::regex_match(cmd, m, power)) {
        const int level = number(m[2]);
        // Sent without the local modem's leading CR LF, so the answer carries its own; a unit set
        // to miss power commands misses it.
        exchangeBare(
            number(m[1]),
            [level](RemoteUnit& u) {
                u.regs[6] = level;
                return reply::kCrLf + reply::ok();
            },
            &RemoteUnit::unheardPowerCommands);
    } else if (std::regex_match(cmd, m, releaseStatus)) {
        acoustic(number(m[1]), [](RemoteUnit& u) { return reply::releaseStatus(u); });
    } else {
        return runUnitCommand(cmd) || runReleaseCommand(cmd);
    }
    return true;
}

bool SimModem::runUnitCommand(const std::string& cmd) {
    // "ATEC7,EQ" and "ATEC7:EQ" both address unit 7; the sub-command is what follows the
    // separator.
    static const std::regex unitCommand(R"(ATEC(\d+)[,:](.+))");
    static const std::regex read(R"(ER(\d+))");
    static const std::regex write(R"(EW(\d+)=(\d+))");
    // Values are single-space separated; the command's trailing blanks were already trimmed, so "1
    // 2 3 " still matches.
    static const std::regex rangeWrite(R"(EW(\d+):(\d+)=((?:\d+ )*\d+))");  // its last blank is trimmed
    std::smatch m;
    if (!std::regex_match(cmd, m, unitCommand)) return false;
    const int id = number(m[1]);
    const std::string sub = m[2].str();
    std::smatch s;
    if (sub == "EQ") {
        acoustic(id, [](RemoteUnit& u) {
            // Counts down per status reply: --garbled-status 2 gives two replies whose CRC fails,
            // then passing ones.
            const bool crcFails = u.garbledStatusReplies > 0;
            if (crcFails) --u.garbledStatusReplies;
            return reply::status(u, crcFails);
        });
    } else if (sub == "ES") {
        acoustic(id, [](RemoteUnit&) { return reply::ok(); });
    } else if (std::regex_match(sub, s, read)) {
        const int n = number(s[1]);
        // A register the unit lacks reads as 0.
        acoustic(id,
                 [n](RemoteUnit& u) { return reply::remoteRegister(n, u.regs.count(n) ? u.regs.at(n) : 0); });
    } else if (std::regex_match(sub, s, write)) {
        const int n = number(s[1]);
        const int value = number(s[2]);
        acoustic(id, [n, value](RemoteUnit& u) {
            u.regs[n] = value;
            return reply::ok();
        });
    } else if (std::regex_match(sub, s, rangeWrite)) {
        const int lo = number(s[1]);
        const int hi = number(s[2]);
        std::vector<int> values;
        std::istringstream in(s[3].str());
        for (int v = 0; in >> v;) values.push_back(v);
        // "EW10:12=1 2 3" writes S10 to S12; "EW10:12=1 2" has too few values and ends in ERROR.
        if (hi < lo || values.size() != static_cast<size_t>(hi - lo + 1)) return false;
        acoustic(id, [lo, values](RemoteUnit& u) {
            for (size_t i = 0; i < values.size(); ++i) u.regs[lo + static_cast<int>(i)] = values[i];
            return reply::ok();
        });
    } else {
        return false;
    }
    return true;
}

// ---- link tests, rate sweeps and the remote's bit rate ----
//
// These exchanges start without the CR LF of the others: their readers take the first 9 characters, in
// which a silent unit's notice must show its first word whole.

namespace {

constexpr int kSweepPositions = 11;
constexpr int kPacketBytesPerCode[] = {8, 32, 128, 256, 512, 1024, 2048, 4096};
constexpr int kBitRates[] = {140, 300, 600, 800, 1066, 1200, 2400, 2560, 5120, 7680, 10240, 15360};

// Indexes count from 1 and are clamped: 7 gives 2400, 0 gives 140, 13 gives 15360.
int bitRateOf(int index) {
    return kBitRates[std::clamp(index, 1, 12) - 1];
}

// Sweep position p carries bit-rate index 13 - p, from the fastest down.
int indexOfPosition(int p) {
    // Position 1 gives index 12 (15360 bit/s), position 11 gives index 2 (300 bit/s).
    return 13 - p;
}

// The local modem reports 2400, 10240 and 15360 bit/s in its shorter report form.
bool shortReport(int index) {
    // Indexes 7, 11 and 12 are the rates 2400, 10240 and 15360.
    return index == 7 || index >= 11;
}

size_t linkTestReportLength(int index) {
    return shortReport(index) ? 135 : 145;
}

size_t sweepReportLength(int index, bool repeat) {
    if (repeat) return shortReport(index) ? 131 : 139;
    return shortReport(index) ? 134 : 144;
}

}  // namespace

// ---- the release command

namespace {

UnitType typeOf(const RemoteUnit& unit) {
    const auto it = unit.regs.find(44);
    // A unit without S44 counts as type 0.
    return static_cast<UnitType>(it == unit.regs.end() ? 0 : it->second);
}

// A unit compares what it receives, not what a reader might make of it: 1 to 5 digits, nothing else.
bool codeMatches(const std::string& code, long releaseCode) {
    // "00123" matches code 123; "012345" has six digits and does not match 12345.
    static const std::regex digits(R"(\d{1,5})");
    return std::regex_match(code, digits) && std::stol(code) == releaseCode;
}

// A unit that is to miss commands misses this one: one fewer to go.
bool missOne(int& unheard) {
    if (unheard <= 0) return false;
    --unheard;
    return true;
}

}  // namespace

RemoteUnit* SimModem::answering(int id, int RemoteUnit::*kindUnheard) {
    RemoteUnit* unit = reachable(id);
    if (!unit) return nullptr;
    // The general count is tried first; the command's own count is consumed only when the general
    // one did not already miss the command.
    if (missOne(unit->unheardCommands) || (kindUnheard && missOne(unit->*kindUnheard))) return nullptr;
    return unit;
}

void SimModem::noResponseAfterTimeout(double from) {
    sendAt(reply::noResponseLine(), from + std::max(reg(7), 0) * 0.5);
}

// Unlike acoustic(), no CR LF goes out first, and the unit's unheard counts apply.
void SimModem::exchangeBare(int id, const Answer& answer, int RemoteUnit::*kindUnheard) {
    const double sent = now_();
    if (RemoteUnit* unit = answering(id, kindUnheard)) {
        sendAt(answer(*unit), sent + roundTrip(*unit));
    } else {
        noResponseAfterTimeout(sent);
    }
}

int SimModem::packetBits() const {
    // S12 is clamped to 0..7: S12 = 6 gives 2048 bytes, 16384 bits.
    return kPacketBytesPerCode[std::clamp(reg(12), 0, 7)] * 8;
}

double SimModem::packetSeconds(int bitRateIndex) const {
    // 16384 bits at index 7 (2400 bit/s) take 6.83 s.
    return static_cast<double>(packetBits()) / bitRateOf(bitRateIndex);
}

bool SimModem::runLinkCommand(const std::string& cmd) {
    static const std::regex linkTestCommand(R"(ATX(\d+))");
    static const std::regex sweepCommand(R"(ATY(\d+))");
    static const std::regex rateCommand(R"(AT\$A(\d+),(\d+))");
    std::smatch m;
    if (std::regex_match(cmd, m, linkTestCommand)) {
        linkTest(number(m[1]));
    } else if (std::regex_match(cmd, m, sweepCommand)) {
        sweep(number(m[1]));
    } else if (std::regex_match(cmd, m, rateCommand)) {
        const int code = number(m[2]);
        exchangeBare(number(m[1]), [code](RemoteUnit& u) {
            // Sets the unit's S4, which picks the rate of its link tests and downloads.
            u.regs[4] = code;
            return reply::kCrLf + reply::ok();
        });
    } else {
        return false;
    }
    return true;
}

namespace {

// Scripted errors for the index take precedence; otherwise errors are 0, or 999 when the modem
// cannot synchronise, where the SNR is always 99.9.
reply::TestFigures figuresOf(const RemoteUnit& unit, int index, bool localCoprocessor, int bits) {
    reply::TestFigures f;
    f.bitRate = bitRateOf(index);
    f.bits = bits;
    f.agc = unit.agc;
    f.speedKnots = unit.speedKnots;
    f.snr = unit.testSnr;
    const auto errors = unit.testErrors.find(index);
    f.errors = errors == unit.testErrors.end() ? 0 : errors->second;
    // Without the coprocessor the local modem cannot follow anything above 2400 bit/s.
    if (unit.noSync.count(index) != 0 || (!localCoprocessor && index > 7)) {
        f.snr = 99.9;
        if (errors == unit.testErrors.end()) f.errors = 999;
    }
    return f;
}

}  // namespace

void SimModem::linkTest(int id) {
    const double sent = now_();
    RemoteUnit* unit = answering(id);
    if (!unit) {
        noResponseAfterTimeout(sent);
        return;
    }
    // The unit's S4 less one: S4 = 8 gives index 7, 2400 bit/s and a 135-character report. A unit
    // without S4 gets 0 inserted, which clamps to index 1.
    const int index = std::clamp(unit->regs[4] - 1, 1, 12);
    const double answerStarts = sent + roundTrip(*unit);
    // The head arrives one round trip after the command and the report one packet time later.
    sendAt(reply::linkTestHead(id), answerStarts);
    const double reportDue = answerStarts + packetSeconds(index);
    const auto figures = figuresOf(*unit, index, reg(9) == 1, packetBits());
    sendAt(reply::testReport(figures, linkTestReportLength(index)), reportDue);
    // Queued after the report with the same due time, so it always follows it.
    if (figures.snr > 99 && index >= 11) sendAt(reply::noSyncTrailer(), reportDue);
}

void SimModem::sweep(int id) {
    const double sent = now_();
    // The post-increment makes only the first sweep after ATO a full one; later sweeps use the
    // shorter tags and reports.
    const bool repeat = sweepsSinceOnLine_++ > 0;
    // Queued directly, so the reply fault does not touch it.
    enqueue(reply::kCrLf, sent + options.replyDelay);
    RemoteUnit* unit = answering(id);
    if (!unit) {
        noResponseAfterTimeout(sent);
        return;
    }
    const int bits = packetBits();
    double t = sent + roundTrip(*unit);
    for (int p = 1; p <= kSweepPositions; ++p) {
        // The unit falls silent after sweepHeardUntil positions; the local modem reports no
        // response S7 later, and the sweep ends.
        if (p > unit->sweepHeardUntil) {
            noResponseAfterTimeout(t);
            break;
        }
        const int index = indexOfPosition(p);
        if (unit->sweepMissed.count(p) != 0) {
            // A missed packet costs 2 s and sends neither tag nor report.
            t += 2.0;  // the local modem never caught this packet's start
            continue;
        }
        const std::string tag = reply::sweepTag(bitRateOf(index), repeat ? 9 : 15);
        sendAt(unit->sweepGarbled.count(p) != 0 ? reply::garble(tag) : tag, t);
        // Tag at t, report one packet time later, then 1 s before the next position: position 1 at
        // 15360 bit/s with 16384 bits spends 1.067 s before its report.
        t += packetSeconds(index);
        const auto figures = figuresOf(*unit, index, reg(9) == 1, bits);
        sendAt(reply::testReport(figures, sweepReportLength(index, repeat)), t);
        // The coprocessor's own line after a rate it could not follow; its reader takes it at these two.
        if (reg(9) == 1 && figures.snr > 99 && (p == 2 || p == 3)) sendAt(reply::noSyncTrailer(), t);
        t += 1.0;
    }
    // Missed positions apply to one sweep only; a sweep with no answering unit returns before this
    // and keeps them.
    unit->sweepMissed.clear();
}

}  // namespace modemsim

// ---- FSK tones and transponding

namespace modemsim {
namespace {

constexpr int kLowestToneHz = 7000;
constexpr int kHighestToneHz = 15000;

// Inclusive: 7000 and 15000 are accepted, 6999 is not.
bool toneFrequency(int hz) {
    return hz >= kLowestToneHz && hz <= kHighestToneHz;
}

}  // namespace

// ---- the datalogger download ----

namespace {

// The acoustic bit rate of a unit's S4: the rate's place in the table, counted from 1, plus 1.
double acousticRate(const RemoteUnit& unit) {
    static constexpr int kRates[] = {140, 300, 600, 800, 1066, 1200, 2400, 2560, 5120, 7680, 10240, 15360};
    const auto it = unit.regs.find(4);
    // S4 = 8 gives kRates[6], 2400 bit/s, the same rate bitRateOf gives the link test; a unit
    // without S4 counts as 5, 800 bit/s.
    const int index = (it == unit.regs.end() ? 5 : it->second) - 2;
    return kRates[std::clamp(index, 0, static_cast<int>(std::size(kRates)) - 1)];
}

// What the unit sends of its datalogger, by its fault.
std::string downloadBytes(const RemoteUnit& unit) {
    switch (unit.downloadFault) {
        case DownloadFault::StopsPartWay:
            // A negative stop point counts as 0, giving nothing.
            return unit.logged.substr(0, static_cast<size_t>(std::max(unit.downloadStopAfter, 0L)));
        case DownloadFault::Overshoot:
            return unit.logged + unit.downloadExtra;
        case DownloadFault::None:
        // A silent unit never reaches this; startDownload answers it with no response.
        case DownloadFault::Silent:
            break;
    }
    return unit.logged;
}

std::string packetStream(const RemoteUnit& unit) {
    const std::string bytes = downloadBytes(unit);
    // At least one byte per packet: 100 bytes with packetPayload 32 make packets of 32, 32, 32 and
    // 4.
    const size_t size = std::max<size_t>(unit.packetPayload, 1);
    std::string stream;
    for (size_t at = 0; at < bytes.size(); at += size) stream += reply::dataPacket(bytes.substr(at, size));
    return stream;
}

}  // namespace

bool SimModem::runToneCommand(const std::string& cmd) {
    static const std::regex tone(R"(AT%(.*))");
    // Upper-case only, as the command is upper-cased: "AT%Q9000,A" sends command A at 9000 Hz; a
    // letter after M or a missing comma is refused as Invalid, not ERROR.
    static const std::regex toneLine(R"(Q(\d{1,6}),([A-M]))");
    static const std::regex interrogation(R"(ATN(.*))");
    static const std::regex frequency(R"(\d{1,6})");
    std::smatch m;
    std::smatch s;
    if (std::regex_match(cmd, m, tone)) {
        const std::string rest = m[1].str();
        if (std::regex_match(rest, s, toneLine) && toneFrequency(number(s[1])))
            sendTone(number(s[1]), s[2].str()[0]);
        else
            reply(reply::toneInvalid());
    } else if (std::regex_match(cmd, m, interrogation)) {
        const std::string rest = m[1].str();
        // m[1] is the same text rest just matched, so number() reads the whole frequency.
        if (std::regex_match(rest, frequency) && toneFrequency(number(m[1])))
            interrogate(number(m[1]));
        else
            reply(reply::toneInvalid());
    } else {
        return false;
    }
    return true;
}

void SimModem::sendTone(int hz, char command) {
    // A tone is one-way: every unit listening on its frequency hears it, however far.
    for (auto& [id, unit] : remotes_)
        if (!unit.silent && unit.listenHz == hz && unit.releaseCommand == command) unit.toneReleased = true;
    // The modem answers once it has sent the tone for S51 seconds.
    sendAt(reply::toneSent(), now_() + std::max(reg(51), 0));
}

void SimModem::interrogate(int hz) {
    const double sent = now_();
    // The modem starts listening at once, and reports each reply ping as it hears it until its range gate
    // (S7 half-seconds) closes; pings heard later are not reported.
    enqueue(reply::kCrLf, sent + options.replyDelay);
    // The gate is S7 half-seconds: S7 = 3 allows 1.5 s.
    const double gate = std::max(reg(7), 0) * 0.5;
    std::vector<std::pair<double, std::string>> heard;
    for (const auto& [id, unit] : remotes_) {
        if (unit.silent || unit.listenHz != hz) continue;
        const int pings = unit.toneReleased ? unit.releasedPings : unit.replyPings;
        for (int k = 0; k < pings; ++k) {
            // A unit at 500 m with three pings 0.5 s apart replies at 0.667, 1.167 and 1.667 s;
            // with the 1.5 s gate only the first two are reported.
            const double travel = 2.0 * unit.rangeMetres / 1500.0 + k * unit.pingSpacing;
            if (travel <= gate)
                heard.emplace_back(travel, reply::transponderEntry(unit.replyKHz, travel * 1000.0));
        }
    }
    // Sorted by travel time so pings from several units come out in the order heard; equal times
    // keep their unit order.
    std::stable_sort(heard.begin(), heard.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [travel, entry] : heard) sendAt(entry, sent + travel);
}

void SimModem::schedule(double due, std::string bytes, std::function<void()> then) {
    // Inserts after every entry due no later, so entries with the same due time keep the order
    // they were scheduled in.
    const auto later =
        std::find_if(scheduled_.begin(), scheduled_.end(), [due](const Scheduled& s) { return s.due > due; });
    scheduled_.insert(later, {due, std::move(bytes), std::move(then)});
}

bool SimModem::runReleaseCommand(const std::string& cmd) {
    // "$R" addresses acoustic releases and "$N" burn-wire units; the code is everything after the
    // comma.
    static const std::regex release(R"(AT\$([RN])(\d+),(.*))");
    std::smatch m;
    if (!std::regex_match(cmd, m, release)) return false;
    const UnitType kind = m[1] == "R" ? UnitType::Release : UnitType::BurnWire;
    const std::string code = m[3].str();
    // The lambda runs inside acoustic(), during this call, so capturing this is only used while
    // the modem exists.
    acoustic(number(m[2]), [this, kind, code](RemoteUnit& u) { return releaseAnswer(u, kind, code); });
    return true;
}

std::string SimModem::releaseAnswer(RemoteUnit& unit, UnitType kind, const std::string& code) {
    // A unit of the other type answers ERROR, one round trip after the command like any answer.
    if (typeOf(unit) != kind) return reply::error();
    if (!codeMatches(code, unit.releaseCode)) return reply::releaseCodeInvalid();
    const double answered = now_() + roundTrip(unit);
    const int id = unit.id;
    // The callback looks the unit up by ID when it fires and does nothing if the ID is gone,
    // rather than holding the reference passed in now.
    const auto toState = [this, id](ReleaseState state) {
        return [this, id, state] {
            if (!hasRemote(id)) return;
            remote(id).releaseState = state;
            if (state == ReleaseState::Released) remote(id).burnReleased = true;
        };
    };
    if (kind == UnitType::Release) {
        unit.releaseState = ReleaseState::Released;
        // Confirmed sends the report and moves the unit to Confirmed when it arrives; NotConfirmed
        // and NoResponse send the report only, leaving it Released; Never sends nothing.
        if (unit.confirmation == ReleaseConfirmation::Confirmed)
            schedule(answered + unit.confirmAfter, reply::releaseConfirmation(unit.confirmation),
                     toState(ReleaseState::Confirmed));
        else if (unit.confirmation != ReleaseConfirmation::Never)
            schedule(answered + unit.confirmAfter, reply::releaseConfirmation(unit.confirmation));
        return reply::releaseCodeVerified(kind);
    }
    unit.releaseState = ReleaseState::Burning;
    // A negative burnAfter, as --no-burn sets, leaves the unit burning for good.
    if (unit.burnAfter >= 0) {
        const std::string message = reply::burnWireMessage();
        // A split point at or past the message's end counts as 0: the message goes in one piece.
        // With split 10, the first 10 characters come at the burn time and the rest half a second
        // later, which also marks the unit released.
        const size_t split = unit.burnSplitAt < message.size() ? unit.burnSplitAt : 0;
        const double burnt = answered + unit.burnAfter;
        if (split > 0) schedule(burnt, message.substr(0, split));
        // Half a second apart: the pieces reach the program in different polls.
        schedule(split > 0 ? burnt + 0.5 : burnt, message.substr(split), toState(ReleaseState::Released));
    }
    return reply::releaseCodeVerified(kind);
}

// The unit sends its datalogger as data packets, the local modem passing them on in pieces that hold
// several packets and cut others in two, at the pace of the acoustic bit rate. The local modem's own
// replies meanwhile go out between the pieces, not after the whole download.
void SimModem::startDownload(int id) {
    const double sent = now_();
    // Queued directly, bypassing the reply fault.
    enqueue(reply::kCrLf, sent + options.replyDelay);
    RemoteUnit* unit = reachable(id);
    if (!unit || unit->downloadFault == DownloadFault::Silent) {
        // An unreachable unit, or one whose download is set to fail silently, gets the no-response
        // line after S7 half-seconds.
        sendAt(reply::noResponseLine(), sent + std::max(reg(7), 0) * 0.5);
        return;
    }
    const std::string stream = packetStream(*unit);
    // Each piece falls due when its last byte would have crossed at the acoustic rate: at 800
    // bit/s (100 bytes/s) a piece ending at byte 300 comes 3 s after the answer starts.
    const size_t piece = std::max<size_t>(unit->downloadChunkBytes, 1);
    const double bytesPerSecond = acousticRate(*unit) / 8.0;
    const double start = sent + roundTrip(*unit);
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t end = std::min(stream.size(), at + piece);
        // Pieces go to downloadStream_, not through enqueue or sendAt, so no reply fault reaches
        // them and catchUp interleaves them with the modem's other replies.
        downloadStream_.push_back(
            {start + static_cast<double>(end) / bytesPerSecond, stream.substr(at, end - at)});
    }
}

}  // namespace modemsim

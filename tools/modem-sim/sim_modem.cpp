#include "modem-sim/sim_modem.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <regex>
#include <sstream>

#include "modem-sim/replies.h"

namespace modemsim {
namespace {

constexpr size_t kCommandBufferBytes = 256;

// Serial speed of the S3 speed code (S3 mod 8); 0 for a code that names none.
int speedOfSerialWord(int s3) {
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
    return number == 0 || number == 9 || number == 24 || number == 44;
}

// Digits of a command, held below any ID or register so that a flood of digits is just a big number.
int number(const std::ssub_match& digits) {
    const std::string text = digits.str();
    return text.size() > 6 ? 999999 : std::stoi(text);
}

}  // namespace

SimModem::SimModem(TimeSource now)
    : now_(std::move(now)), regs_(defaultLocalRegisters()), stored_(regs_), factory_(regs_) {
    lineSpeed_ = speedOfSerialWord(regs_.at(3));
}

int SimModem::reg(int number) const {
    const auto it = regs_.find(number);
    return it == regs_.end() ? -1 : it->second;
}

void SimModem::setReg(int number, int value) {
    regs_[number] = value;
    stored_[number] = value;
    if (number == 3) lineSpeed_ = speedOfSerialWord(value);
}

bool SimModem::echo() const {
    return (reg(3) & 128) != 0;
}

void SimModem::setEcho(bool on) {
    setReg(3, on ? reg(3) | 128 : reg(3) & ~128);
}

RemoteUnit& SimModem::addRemote(int id, UnitType type) {
    RemoteUnit& unit = remotes_[id];
    unit = RemoteUnit{};
    unit.id = id;
    unit.regs = defaultRemoteRegisters(id, type);
    return unit;
}

RemoteUnit& SimModem::remote(int id) {
    return remotes_.at(id);
}

// ---- the line ----

void SimModem::catchUp() {
    const double t = now_();
    if (heldPluses_ == 3 && t >= escapeSince_ + options.escapeGuard)
        completeEscape(escapeSince_ + options.escapeGuard);
    while (noiseNext_ && *noiseNext_ <= t) {
        enqueue(reply::noiseSample(options.noiseFirst, options.noiseSecond), *noiseNext_);
        *noiseNext_ += options.noiseInterval;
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
        if (portOpen_ && lineSpeedMatches()) ready_ += piece.bytes;
    }
}

void SimModem::enqueue(std::string bytes, double due) {
    // One serial line: nothing overtakes what was sent before it.
    lastDue_ = std::max(due, lastDue_);
    outbox_.push_back({lastDue_, std::move(bytes)});
}

void SimModem::sendAt(const std::string& text, double due) {
    if (text.empty()) return;
    const ReplyFault fault = std::exchange(nextFault_, ReplyFault::None);
    if (fault == ReplyFault::Dropped) return;
    const std::string bytes = fault == ReplyFault::Garbled ? reply::garble(text) : text;
    if (fault == ReplyFault::Late) due += options.lateBy;
    size_t piece = options.chunkBytes;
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

std::string SimModem::takeDue() {
    catchUp();
    return std::exchange(ready_, {});
}

std::optional<double> SimModem::nextEventTime() const {
    std::optional<double> next = noiseNext_;
    const auto sooner = [&next](double t) { next = next ? std::min(*next, t) : t; };
    if (!outbox_.empty()) sooner(outbox_.front().due);
    if (!downloadStream_.empty()) sooner(downloadStream_.front().due);
    if (heldPluses_ == 3) sooner(escapeSince_ + options.escapeGuard);
    return next;
}

void SimModem::hostWrite(const std::string& bytes) {
    catchUp();
    const double t = now_();
    transcript_.hostBytes(t, bytes, onLine_);
    if (options.silent || !lineSpeedMatches()) return;
    for (const char c : bytes) {
        if (onLine_) {
            receiveOnLine(c, t);
        } else {
            receiveCommandChar(c);
        }
    }
}

void SimModem::setBreak(bool on) {
    catchUp();
    transcript_.add(now_(), on ? TranscriptEvent::Kind::BreakOn : TranscriptEvent::Kind::BreakOff);
}

void SimModem::setHostSpeed(int bitsPerSecond) {
    hostSpeed_ = bitsPerSecond;
}

bool SimModem::lineSpeedMatches() const {
    return !options.checkLineSpeed || hostSpeed_ == 0 || hostSpeed_ == lineSpeed_;
}

void SimModem::portOpened() {
    catchUp();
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
    if (heldPluses_ == 3) {
        if (c == '\r') {
            completeEscape(t);
            return;
        }
        // Something inside the guard time: it was data after all.
        forwardData("+++");
        heldPluses_ = 0;
    }
    if (c == '+') {
        if (++heldPluses_ == 3) escapeSince_ = t;
        return;
    }
    std::string data(static_cast<size_t>(heldPluses_), '+');
    heldPluses_ = 0;
    forwardData(data + c);
}

void SimModem::forwardData(const std::string& bytes) {
    if (RemoteUnit* unit = reachable(reg(14))) unit->received += bytes;
}

void SimModem::completeEscape(double t) {
    heldPluses_ = 0;
    onLine_ = false;
    commandLine_.clear();
    sendAt(reply::ok(), t + options.replyDelay);
}

// ---- command mode ----

void SimModem::receiveCommandChar(char c) {
    if (echo()) enqueue(std::string(1, c), now_() + options.echoDelay);
    if (c == '\r') {
        runCommand(std::exchange(commandLine_, {}));
        return;
    }
    if (c == '\n' && commandLine_.empty()) return;
    // Like a real command buffer it is short: a line that never ends keeps only its tail.
    if (commandLine_.size() >= kCommandBufferBytes) commandLine_.erase(0, 1);
    commandLine_ += c;
}

void SimModem::runCommand(const std::string& line) {
    // Whatever stands before "AT" (a stray escape, line noise) is not part of the command.
    const std::string upperLine = upper(line);
    const size_t at = upperLine.find("AT");
    if (at == std::string::npos) return;
    const std::string original = line.substr(at);
    for (const auto& hook : hooks_) {
        if (auto answer = hook(original)) {
            reply(*answer);
            return;
        }
    }
    if (const auto scripted = answers_.find(original); scripted != answers_.end()) {
        sendAt(scripted->second.text, now_() + scripted->second.delay.value_or(options.replyDelay));
        return;
    }
    const std::string cmd = trimmedRight(upperLine.substr(at));
    if (!runLocalCommand(cmd) && !runRegisterCommand(cmd) && !runRemoteCommand(cmd)) reply(reply::error());
}

bool SimModem::runLocalCommand(const std::string& cmd) {
    if (cmd == "AT") {
        reply(reply::ok());
    } else if (cmd == "ATO") {
        onLine_ = true;
        reply(reply::connect());
    } else if (cmd == "AT&W") {
        stored_ = regs_;
        reply(reply::ok());
    } else if (cmd == "AT&F") {
        for (const auto& [n, v] : factory_)
            if (!isHardwareRegister(n)) regs_[n] = v;
        reply(reply::ok());
    } else if (cmd == "ATES") {
        reply(reply::ok());
        lineSpeed_ = speedOfSerialWord(stored_.at(3));
    } else if (cmd == "ATV") {
        reply(options.busy ? reply::tooBusy()
                           : reply::line(reply::voltage(options.batteryVolts, options.xmitVolts)));
    } else if (cmd == "ATI") {
        reply(reply::version(reg(0), reg(9) == 1));
    } else if (cmd == "ATT2") {
        noiseNext_ = now_() + options.noiseInterval;
    } else if (cmd == "ATT1") {
        noiseNext_.reset();
        reply(reply::ok());
    } else if (cmd == "ATS?") {
        reply(reply::registerDump(regs_));
    } else {
        return false;
    }
    return true;
}

bool SimModem::runRegisterCommand(const std::string& cmd) {
    static const std::regex query(R"(ATS(\d{1,2})\?)");
    static const std::regex write(R"(ATS(\d{1,2})[=*](\d{1,3}))");
    std::smatch m;
    if (std::regex_match(cmd, m, query)) {
        const int n = number(m[1]);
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
    if (n == 0 || reg(n) < 0 || value > 255) {
        reply(reply::error());
        return;
    }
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

// ---- over the acoustic link ----

double SimModem::roundTrip(const RemoteUnit& unit) const {
    return options.acousticOverhead + 2.0 * unit.rangeMetres / 1500.0;
}

RemoteUnit* SimModem::reachable(int id) {
    const auto it = remotes_.find(id);
    if (it == remotes_.end() || it->second.silent) return nullptr;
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
    enqueue(reply::kCrLf, sent + options.replyDelay);
    if (RemoteUnit* unit = reachable(id)) {
        sendAt(answer(*unit), sent + roundTrip(*unit));
    } else {
        // The local modem gives up after its own acoustic time-out, S7 half-seconds.
        sendAt(reply::noResponseLine(), sent + std::max(reg(7), 0) * 0.5);
    }
}

bool SimModem::runRemoteCommand(const std::string& cmd) {
    static const std::regex range(R"(ATR(\d+))");
    static const std::regex voltage(R"(AT\$V(\d+))");
    static const std::regex bufferCount(R"(AT\$BN(\d+))");
    static const std::regex bufferClear(R"(AT\$BC(\d+))");
    static const std::regex download(R"(AT\$BT(\d+))");
    static const std::regex dump(R"(AT\$S(\d+))");
    static const std::regex power(R"(AT\$P(\d+),(\d+))");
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
        if (id == 255) id = nearestReachable();
        acoustic(id, [](RemoteUnit& u) { return reply::registerDump(u.regs); });
    } else if (std::regex_match(cmd, m, power)) {
        const int level = number(m[2]);
        acoustic(number(m[1]), [level](RemoteUnit& u) {
            u.regs[6] = level;
            return reply::ok();
        });
    } else {
        return runUnitCommand(cmd);
    }
    return true;
}

bool SimModem::runUnitCommand(const std::string& cmd) {
    static const std::regex unitCommand(R"(ATEC(\d+)[,:](.+))");
    static const std::regex read(R"(ER(\d+))");
    static const std::regex write(R"(EW(\d+)=(\d+))");
    static const std::regex rangeWrite(R"(EW(\d+):(\d+)=((?:\d+ )*\d+))");  // its last blank is trimmed
    std::smatch m;
    if (!std::regex_match(cmd, m, unitCommand)) return false;
    const int id = number(m[1]);
    const std::string sub = m[2].str();
    std::smatch s;
    if (sub == "EQ") {
        acoustic(id, [](RemoteUnit& u) {
            const bool crcFails = u.garbledStatusReplies > 0;
            if (crcFails) --u.garbledStatusReplies;
            return reply::status(u, crcFails);
        });
    } else if (sub == "ES") {
        acoustic(id, [](RemoteUnit&) { return reply::ok(); });
    } else if (std::regex_match(sub, s, read)) {
        const int n = number(s[1]);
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

// ---- the datalogger download ----

namespace {

// The acoustic bit rate of a unit's S4: the rate's place in the table, counted from 1, plus 1.
double acousticRate(const RemoteUnit& unit) {
    static constexpr int kRates[] = {140, 300, 600, 800, 1066, 1200, 2400, 2560, 5120, 7680, 10240, 15360};
    const auto it = unit.regs.find(4);
    const int index = (it == unit.regs.end() ? 5 : it->second) - 2;
    return kRates[std::clamp(index, 0, static_cast<int>(std::size(kRates)) - 1)];
}

// What the unit sends of its datalogger, by its fault.
std::string downloadBytes(const RemoteUnit& unit) {
    switch (unit.downloadFault) {
        case DownloadFault::StopsPartWay:
            return unit.logged.substr(0, static_cast<size_t>(std::max(unit.downloadStopAfter, 0L)));
        case DownloadFault::Overshoot:
            return unit.logged + unit.downloadExtra;
        case DownloadFault::None:
        case DownloadFault::Silent:
            break;
    }
    return unit.logged;
}

std::string packetStream(const RemoteUnit& unit) {
    const std::string bytes = downloadBytes(unit);
    const size_t size = std::max<size_t>(unit.packetPayload, 1);
    std::string stream;
    for (size_t at = 0; at < bytes.size(); at += size) stream += reply::dataPacket(bytes.substr(at, size));
    return stream;
}

}  // namespace

// The unit sends its datalogger as data packets, the local modem passing them on in pieces that hold
// several packets and cut others in two, at the pace of the acoustic bit rate. The local modem's own
// replies meanwhile go out between the pieces, not after the whole download.
void SimModem::startDownload(int id) {
    const double sent = now_();
    enqueue(reply::kCrLf, sent + options.replyDelay);
    RemoteUnit* unit = reachable(id);
    if (!unit || unit->downloadFault == DownloadFault::Silent) {
        sendAt(reply::noResponseLine(), sent + std::max(reg(7), 0) * 0.5);
        return;
    }
    const std::string stream = packetStream(*unit);
    const size_t piece = std::max<size_t>(unit->downloadChunkBytes, 1);
    const double bytesPerSecond = acousticRate(*unit) / 8.0;
    const double start = sent + roundTrip(*unit);
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t end = std::min(stream.size(), at + piece);
        downloadStream_.push_back(
            {start + static_cast<double>(end) / bytesPerSecond, stream.substr(at, end - at)});
    }
}

}  // namespace modemsim

#include "release/release_status.h"

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace {

using Outcome = ReleaseStatusReading::Outcome;

// Where the reply's codes and fields stand (positions count from 1).
constexpr long kCodeAt = 5;
constexpr long kSecondCodeAt = 18;
constexpr long kCodeLength = 3;
constexpr size_t kFieldLength = 2;

// Characters 5 to 7 of the local modem's "Response Not Received" line, counted with the CR LF before it.
constexpr const char* kNoRemoteCode = "spo";

// The query goes out after this pause, taken without processing window events.
constexpr int kPauseBeforeQueryMs = 500;
// The rest of the "no answer" line after its first nine characters, and how much longer than the remote
// time-out it may take.
constexpr int kNoRemoteRest = 17;
constexpr double kNoRemoteMarginSeconds = 1.0;

constexpr const char* kErrorText = "Error in Data, Please Retry \"Check Release Status\" Command";

// The reply as read so far, and the message built from it.
class StatusReader {
  public:
    explicit StatusReader(const std::function<std::string(int16_t)>& read) : read_(read) {}

    void more(int16_t count) {
        last_ = read_(count);
        result.reply += last_;
    }
    std::string code(long at) const { return vb::Mid(result.reply, at, kCodeLength); }
    // The field the last piece ended with. A piece too short to hold it brings none: the reply stopped, and
    // what ends the reply so far belongs to an earlier field (a tilt "OK" is not the battery's).
    std::string field() const {
        return last_.size() < kFieldLength ? "" : last_.substr(last_.size() - kFieldLength);
    }
    bool holds(const char* text) const { return vb::InStr(result.reply, text) > 0; }
    void say(const std::string& line) { result.message += line; }
    void warn(const std::string& line) {
        say(line);
        result.warning = true;
    }

    ReleaseStatusReading result;

  private:
    const std::function<std::string(int16_t)>& read_;
    std::string last_;
};

std::string line(const char* text) {
    return std::string(text) + vb::CR;
}

// An acoustic release: its state, then its tilt. False on anything unexpected.
bool readReleaseState(StatusReader& r, const std::string& code) {
    if (code == "ARM") {
        r.more(17);
        r.say(line("The Release is Armed"));
    } else if (code == "REL") {
        r.more(13);
        const std::string confirmation = r.code(kSecondCodeAt);
        if (confirmation == "NOT") {
            r.more(25);
            r.warn(line("Released, but Not Confirmed"));
        } else if (confirmation == "CON") {
            r.more(21);
            r.say(line("Released and Confirmed"));
        } else {
            return false;
        }
    } else {
        return false;
    }
    const std::string tilt = r.field();
    if (tilt == "OK") {
        r.more(11);
    } else if (tilt == "Ti") {
        r.more(15);
        r.warn(line("Warning: The Acoustic Release is Tilted"));
    } else {
        return false;
    }
    return true;
}

// A burn-wire unit: armed, burning or burnt through. False on anything unexpected.
bool readBurnState(StatusReader& r, const std::string& code) {
    if (code == "ARM") {
        r.more(11);
        r.say(line("The Release is Armed"));
        return true;
    }
    if (code != "BUR") return false;
    r.more(25);
    r.say(line(r.holds("ACT") ? "The Burnwire is Activated" : "Burn Complete, Unit Released"));
    return true;
}

// Both kinds end with the battery; its warning is the message's last line, without a line end.
bool readBattery(StatusReader& r) {
    r.more(2);
    const std::string battery = r.field();
    if (battery == "Lo") {
        r.more(4);
        r.warn("Warning: Battery Voltage is Low");
    } else if (battery == "OK") {
        r.more(3);
    } else {
        return false;
    }
    return true;
}

bool readState(StatusReader& r, ReleaseKind kind, const std::string& code) {
    return kind == ReleaseKind::Release ? readReleaseState(r, code) : readBurnState(r, code);
}

}  // namespace

std::optional<ReleaseKind> RemoteReleaseKind() {
    if (gRemoteIsRelease) return ReleaseKind::Release;
    if (gRemoteIsBurnRelease) return ReleaseKind::BurnWire;
    return std::nullopt;
}

ReleaseStatusReading ReadReleaseStatus(std::optional<ReleaseKind> kind,
                                       const std::function<std::string(int16_t)>& read) {
    StatusReader r(read);
    r.more(2);
    r.more(7);
    const std::string code = r.code(kCodeAt);
    if (code == kNoRemoteCode) {
        r.result.outcome = Outcome::NoRemote;
    } else if (kind && readState(r, *kind, code) && readBattery(r)) {
        r.result.outcome = Outcome::Status;
    } else {
        r.result.outcome = Outcome::Error;
        r.result.message.clear();
        r.result.warning = false;
    }
    return r.result;
}

namespace {

// The rest of the local modem's "no answer" line: everything waiting once it is all there, or once the
// time is up.
std::string restOfNoRemoteLine() {
    WaitForCharacters(kNoRemoteRest, platform::clock().monotonic() + gRemoteTimeout + kNoRemoteMarginSeconds);
    return ReadUpTo(CommPort().inBufferCount());
}

void echoReply(const std::string& reply) {
    if (gViewCommands) AppendToTerminal(reply);
}

void showStatus(const ReleaseStatusReading& r, std::optional<ReleaseKind> kind) {
    echoReply(r.reply);
    platform::MsgBox(r.message, r.warning ? platform::vbExclamation : platform::vbInformation,
                     "Release Status");
    // While the release window waits for a burn-wire unit to let go, the modem stays in command mode.
    if (kind != ReleaseKind::BurnWire || !gReleaseFormOpen) GoOnline();
}

}  // namespace

void CheckReleaseStatus() {
    EnterCommandMode();
    platform::Sleep(kPauseBeforeQueryMs);
    SendCommand("AT$T" + vb::Dec(gRemoteId));
    const std::optional<ReleaseKind> kind = RemoteReleaseKind();
    ReleaseStatusReading r = ReadReleaseStatus(kind, ReadCharacters);
    switch (r.outcome) {
        case Outcome::NoRemote:
            r.reply += restOfNoRemoteLine();
            echoReply(r.reply);
            ShowNoRemote();
            return;
        case Outcome::Error:
            platform::MsgBox(kErrorText, platform::vbExclamation, "Error");
            GoOnline();
            return;
        case Outcome::Status:
            showStatus(r, kind);
            return;
    }
}

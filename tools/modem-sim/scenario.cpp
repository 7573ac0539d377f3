/*
 * Turns the modem-sim command line into a Scenario and then sets up a SimModem to match it. Two
 * static tables name the options: flags that set a field outright, and valued options whose
 * handler checks the following argument, stores it and returns false when it is malformed.
 * parseCommandLine walks the arguments, stops at the first unknown or invalid option with an error
 * text, and requires --link only once the loop has finished. applyScenario copies the fields into
 * the modem's options and registers, then adds and configures the remote unit; optional fields
 * left unset keep the modem's and unit's own defaults. LineAnswers::poll scans what the unit has
 * received since its last call and queues one data packet per CR.
 */
#include "modem-sim/scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "modem-sim/replies.h"

namespace modemsim {
namespace {

// Accepts only text that strtod consumes to its end and that is finite: "", "5m", "inf" and "nan"
// all give nullopt, while "2.5" gives 2.5.
std::optional<double> numberOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Base 10, whole text consumed, bounds inclusive: with lo 0 and hi 99, "12" gives 12, while "12x",
// "-1", "100" and "" give nullopt; a value too large for long fails through errno.
std::optional<long> wholeNumber(const std::string& text, long lo, long hi) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno only on failure, so it is cleared first; a value left over from an earlier
    // call would otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno != 0 || value < lo || value > hi) return std::nullopt;
    return value;
}

// "N=V": a register number 0..99 and a value 0..255.
std::optional<std::pair<int, int>> registerSetting(const std::string& text) {
    // Splits at the first "=": "3=4=5" leaves "4=5" as the value, which wholeNumber rejects; "=5"
    // has an empty number and fails too.
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const auto n = wholeNumber(text.substr(0, eq), 0, 99);
    const auto v = wholeNumber(text.substr(eq + 1), 0, 255);
    if (!n || !v) return std::nullopt;
    return std::make_pair(static_cast<int>(*n), static_cast<int>(*v));
}

using Flag = std::function<void(Scenario&)>;
// An option with a value: false when the value is malformed.
using Valued = std::function<bool(Scenario&, const std::string&)>;

// A text field, plain or optional.
template <typename T>
Valued text(T Scenario::*field) {
    // Always succeeds, so an empty value is stored as given; the same lambda serves a std::string
    // field and an optional one.
    return [=](Scenario& s, const std::string& value) {
        s.*field = value;
        return true;
    };
}

// V is the type stored and F the field's declared type (int, long, size_t or an optional of one);
// the range is checked on the long before the cast, and every table entry uses lo 0, so a size_t
// field never receives a negative number.
template <typename V, typename F>
Valued whole(F Scenario::*field, long lo, long hi) {
    return [=](Scenario& s, const std::string& value) {
        const auto n = wholeNumber(value, lo, hi);
        if (n) s.*field = static_cast<V>(*n);
        return n.has_value();
    };
}

// The field is written only on success, so a rejected value leaves what an earlier occurrence of
// the option set; "-3" and "abc" are both refused.
Valued nonNegative(std::optional<double> Scenario::*field) {
    return [=](Scenario& s, const std::string& value) {
        const auto n = numberOf(value);
        if (n && *n >= 0) s.*field = n;
        return n && *n >= 0;
    };
}

// The lookup is exact and case-sensitive: "Armed" is refused where "armed" is taken. The choices
// map is copied into the lambda, which therefore owns it.
template <typename V, typename F>
Valued oneOf(F Scenario::*field, std::map<std::string, V> choices) {
    return [=](Scenario& s, const std::string& value) {
        const auto it = choices.find(value);
        if (it != choices.end()) s.*field = it->second;
        return it != choices.end();
    };
}

// Each occurrence appends, so repeated --reg options accumulate; a register named twice stays
// twice in the list, and applyScenario applies them in order, so the later value wins.
Valued registerList(std::vector<std::pair<int, int>> Scenario::*field) {
    return [=](Scenario& s, const std::string& value) {
        const auto setting = registerSetting(value);
        if (setting) (s.*field).push_back(*setting);
        return setting.has_value();
    };
}

// Built once on first use as a function-local static; each entry takes no value and cannot fail.
const std::map<std::string, Flag>& flags() {
    static const std::map<std::string, Flag> table{
        {"--no-stdin", [](Scenario& s) { s.watchStdin = false; }},
        {"--no-remote", [](Scenario& s) { s.remotePresent = false; }},
        {"--silent-remote", [](Scenario& s) { s.silentRemote = true; }},
        {"--busy-remote", [](Scenario& s) { s.busyRemote = true; }},
        {"--burn-released", [](Scenario& s) { s.burnReleased = true; }},
        {"--silent-local", [](Scenario& s) { s.silentLocal = true; }},
        {"--busy-local", [](Scenario& s) { s.busyLocal = true; }},
        {"--echo", [](Scenario& s) { s.echo = true; }},
        {"--no-coprocessor", [](Scenario& s) { s.banner = CoprocessorBanner::Absent; }},
        {"--tilted", [](Scenario& s) { s.tilted = true; }},
        {"--release-battery-low", [](Scenario& s) { s.releaseBatteryLow = true; }},
        {"--no-burn", [](Scenario& s) { s.burnNever = true; }},
    };
    return table;
}

// Each handler receives the argument after its option and reports whether it was valid; the ranges
// given here are the only bounds checks these values get before applyScenario.
const std::map<std::string, Valued>& valued() {
    static const std::map<std::string, Valued> table{
        {"--link", text(&Scenario::link)},
        {"--transcript", text(&Scenario::transcript)},
        {"--remote-id", whole<int>(&Scenario::remoteId, 0, 99)},
        {"--remote-type",
         oneOf<UnitType>(&Scenario::remoteType,
                         {{"0", UnitType::Modem}, {"1", UnitType::Release}, {"2", UnitType::BurnWire}})},
        {"--range-m", nonNegative(&Scenario::rangeMetres)},
        {"--buffer-bytes", whole<long>(&Scenario::bufferBytes, 0, 99999999)},
        {"--garbled-status", whole<int>(&Scenario::garbledStatus, 0, 1000)},
        {"--banner", oneOf<CoprocessorBanner>(&Scenario::banner, {{"exact", CoprocessorBanner::Exact},
                                                                  {"other", CoprocessorBanner::Other},
                                                                  {"absent", CoprocessorBanner::Absent}})},
        {"--query-form", oneOf<QueryForm>(&Scenario::queryForm, {{"mixed", QueryForm::Mixed},
                                                                 {"tagged", QueryForm::AllTagged},
                                                                 {"bare", QueryForm::AllBare}})},
        {"--overhead", nonNegative(&Scenario::acousticOverhead)},
        {"--chunk", whole<size_t>(&Scenario::chunkBytes, 0, 4096)},
        {"--reg", registerList(&Scenario::localRegs)},
        {"--remote-reg", registerList(&Scenario::remoteRegs)},
        {"--answer-lines", text(&Scenario::answerLines)},
        {"--transponder", whole<int>(&Scenario::transponderHz, 0, 15000)},
        {"--release-state",
         oneOf<ReleaseState>(&Scenario::releaseState, {{"armed", ReleaseState::Armed},
                                                       {"burning", ReleaseState::Burning},
                                                       {"released", ReleaseState::Released},
                                                       {"confirmed", ReleaseState::Confirmed}})},
        {"--release-code", whole<long>(&Scenario::releaseCode, 0, 99999)},
        {"--confirmation", oneOf<ReleaseConfirmation>(&Scenario::confirmation,
                                                      {{"confirmed", ReleaseConfirmation::Confirmed},
                                                       {"not-confirmed", ReleaseConfirmation::NotConfirmed},
                                                       {"no-response", ReleaseConfirmation::NoResponse},
                                                       {"never", ReleaseConfirmation::Never}})},
        {"--confirm-after", nonNegative(&Scenario::confirmAfter)},
        {"--burn-after", nonNegative(&Scenario::burnAfter)},
        {"--burn-split", whole<size_t>(&Scenario::burnSplitAt, 0, 100)},
    };
    return table;
}

// The frequency every transponding unit replies on, as the usage text states.
constexpr double kTransponderReplyKHz = 7.5;

// listenHz is copied even when it is 0; only a release unit gets the tone command letter 'A',
// which sendTone compares against.
void applyTransponder(const Scenario& s, RemoteUnit& unit) {
    unit.listenHz = s.transponderHz;
    unit.replyKHz = kTransponderReplyKHz;
    if (s.remoteType == UnitType::Release) unit.releaseCommand = 'A';
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Flags are looked up first, so a name in both tables would act as a flag; no name appears
        // in both.
        if (const auto flag = flags().find(option); flag != flags().end()) {
            flag->second(parsed.scenario);
            continue;
        }
        const auto withValue = valued().find(option);
        if (withValue == valued().end()) {
            parsed.error = "unknown option " + option;
            return parsed;
        }
        // The bounds test comes before args[i + 1] is read: an option given last without a value
        // is reported rather than read past the end.
        if (i + 1 == args.size() || !withValue->second(parsed.scenario, args[i + 1])) {
            parsed.error = "option " + option + " needs a valid value";
            return parsed;
        }
        // Skips the value just consumed.
        ++i;
    }
    // Checked after the loop, so an error from an earlier option is the one reported.
    if (parsed.scenario.link.empty()) parsed.error = "--link PATH is required";
    return parsed;
}

std::string usage() {
    return "usage: modem-sim --link PATH [options]\n"
           "Serves a simulated local modem, and a remote unit behind it, on a pseudo-terminal whose slave "
           "PATH\n"
           "links to; prints READY <slave> when it listens; ends on SIGTERM or at the end of standard "
           "input.\n"
           "  --transcript FILE     write every line and byte both sides sent, with its time, at the end\n"
           "  --no-stdin            do not end at the end of standard input\n"
           "local modem:\n"
           "  --silent-local        dead: no echo, no reply\n"
           "  --busy-local          ATV answers Too busy\n"
           "  --echo                in command mode with echo on (S3 + 128)\n"
           "  --no-coprocessor      S9 = 0 and ATS9=1 refused\n"
           "  --banner exact|other|absent   S9 = 0 and what ATS9=1 brings\n"
           "  --query-form mixed|tagged|bare   how ATSnn? is answered (mixed: S24 bare, others Snn=vvv)\n"
           "  --reg N=V             set local register N (repeatable)\n"
           "  --overhead S          seconds a remote reply takes beyond the round trip (default 3.5)\n"
           "  --chunk N             send every reply in pieces of N bytes\n"
           "remote unit:\n"
           "  --remote-id N         its ID (default 7); the local modem addresses it (S14)\n"
           "  --remote-type 0|1|2   modem, release, modem with burn-wire release (S44)\n"
           "  --range-m X           its distance in metres (default 500)\n"
           "  --no-remote           no unit at all      --silent-remote   a unit that never answers\n"
           "  --busy-remote         voltage query answers Too busy\n"
           "  --burn-released       a burn-wire unit that has let go\n"
           "  --buffer-bytes N      bytes in its datalogger\n"
           "  --garbled-status N    its next N status replies fail their CRC\n"
           "  --remote-reg N=V      set its register N (repeatable)\n"
           "  --answer-lines TEXT   answers every line typed to it on line with a data packet carrying "
           "TEXT\n"
           "  --transponder HZ      answers interrogations on HZ with pings at 7.5 kHz (default 7000; 0: "
           "none);\n"
           "                        a release (type 1) lets go at the tone command A there\n"
           "  --release-state armed|burning|released|confirmed   what a release unit's status query reports\n"
           "  --tilted              a release lying over     --release-battery-low   its battery reported "
           "low\n"
           "  --release-code N      the release code it accepts (default 12345)\n"
           "  --confirmation confirmed|not-confirmed|no-response|never   a release's report after its code\n"
           "  --confirm-after S     seconds from the verified code to that report (default 8)\n"
           "  --burn-after S        seconds from the verified code to the burn-wire message (default 20)\n"
           "  --no-burn             the wire never burns through   --burn-split N   the message in two "
           "pieces\n";
}

// Order matters: S9 is zeroed for --banner and S14 set to the remote ID before the --reg list, so
// "--reg 9=1" or "--reg 14=3" overrides them; setEcho runs after the list and ORs 128 into
// whatever S3 the list left.
void applyScenario(const Scenario& s, SimModem& modem) {
    modem.options.silent = s.silentLocal;
    modem.options.busy = s.busyLocal;
    modem.options.queryForm = s.queryForm;
    modem.options.chunkBytes = s.chunkBytes;
    // Optional fields override the modem's own defaults only when their option was given.
    if (s.acousticOverhead) modem.options.acousticOverhead = *s.acousticOverhead;
    if (s.banner) {
        modem.options.banner = *s.banner;
        modem.setReg(9, 0);
    }
    modem.setReg(14, s.remoteId);
    for (const auto& [n, v] : s.localRegs) modem.setReg(n, v);
    if (s.echo) modem.setEcho(true);
    // With --no-remote every remote-unit option is parsed but ignored.
    if (!s.remotePresent) return;
    RemoteUnit& unit = modem.addRemote(s.remoteId, s.remoteType);
    unit.silent = s.silentRemote;
    unit.busy = s.busyRemote;
    unit.burnReleased = s.burnReleased;
    unit.garbledStatusReplies = s.garbledStatus;
    if (s.rangeMetres) unit.rangeMetres = *s.rangeMetres;
    // An explicit --buffer-bytes 0 still counts as given and logs sampleLog(0).
    if (s.bufferBytes) unit.log(sampleLog(*s.bufferBytes));
    // Written after addRemote, so these override the unit's default registers.
    for (const auto& [n, v] : s.remoteRegs) unit.regs[n] = v;
    applyTransponder(s, unit);
    unit.releaseState = s.releaseState;
    unit.tilted = s.tilted;
    unit.batteryLow = s.releaseBatteryLow;
    if (s.releaseCode) unit.releaseCode = *s.releaseCode;
    if (s.confirmation) unit.confirmation = *s.confirmation;
    if (s.confirmAfter) unit.confirmAfter = *s.confirmAfter;
    if (s.burnAfter) unit.burnAfter = *s.burnAfter;
    // A negative burnAfter is what releaseAnswer reads as never burning; this overrides any
    // --burn-after.
    if (s.burnNever) unit.burnAfter = -1;
    unit.burnSplitAt = s.burnSplitAt;
}

// seen_ marks how far the unit's received text has been scanned. A CR arriving after an earlier
// partial line is still found: with "abc" seen and then "\r" added, the search starts at 3 and
// queues one packet. Received "ab\rcd\r" from 0 gives two packets, each one round trip after this
// call.
void LineAnswers::poll(SimModem& modem) {
    if (!modem.hasRemote(id_)) return;
    const RemoteUnit& unit = modem.remote(id_);
    for (size_t end = unit.received.find('\r', seen_); end != std::string::npos;
         end = unit.received.find('\r', end + 1))
        modem.sendFromRemote(reply::dataPacket(payload_), modem.roundTrip(unit));
    // Set to the full size, so text after the last CR is not scanned again; a later CR completes
    // that line.
    seen_ = unit.received.size();
}

}  // namespace modemsim

// An exploring test over the whole program. Every operation a user can start in the started program (an
// enabled menu item or button of the main window, then the buttons of the windows it opens) runs once
// undisturbed, to find its moments: its waits, the ticks of the timers while it is still at work outside a
// wait (a download streaming in, a noise test between its samples, a window holding command mode), and its
// message boxes. Then, at sampled moments, a user acts as they could then (a menu item, a button or a Close
// box in reach, F8 or a command typed into the input line, the main window's close answered with Cancel in
// the exit warning; in a box, either answer after reading it a while or after leaving it up until the
// timers have run out under it) and everything runs to its end. The operations are also run beside each
// window another operation leaves open, with the user acting in both windows. A download is aborted at a
// tick of its stream and followed at once by each operation of the main window, and its main window closed
// and the close cancelled; a window that stands in command mode for its OK is left open beside a download
// and its OK pressed during it. After each run the link must have held: the modem got no command line
// while on line, no escape while in command mode and no "ATO" under a running download, no register write
// is left unstored, a download ended complete and byte for byte (or aborted by the user), the program ended
// only through the user's close, the main window is on line and usable again, nothing is left behind
// (a window the user closed, a hold of the modem, a held action or close), and what the user's action was
// for has come about, also when it was held while the modem was busy: the window they closed is gone, the
// main window's close has ended the program, and a Cancel in its exit warning has opened the
// predeployment register dialog. A failure names the remote kind, the operation, the moment, the action
// and the transcript; a run that goes on in real time past a bound (a loop that never lets the virtual
// clock move) ends the test program with the same names.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "operation_run.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "case_name.h"
#include "user_actions.h"

namespace {

using modemsim::UnitType;
using shell_testing::ActionClass;
using shell_testing::Injection;
using shell_testing::MomentKind;
using shell_testing::Operation;
using shell_testing::Outcome;
using shell_testing::UserAction;

// The bounds that keep the exploring test within two minutes under the sanitizers, some hundreds of runs of a
// freshly started program: the operations' depth and number, the moments sampled in each and the disturbed
// runs at them (see Sample), and the operations run beside an open window.
constexpr size_t kMaxPresses = 2;      // window buttons after the first action
constexpr size_t kMaxOperations = 80;  // of one remote kind
constexpr size_t kWaitRuns = 5;        // of one operation
constexpr size_t kTickRuns = 3;
constexpr size_t kBoxRuns = 3;
constexpr size_t kBesideOperations = 4;  // beside one open window
constexpr size_t kBesideRuns = 3;

struct Explored {
    Operation op;
    Outcome base;  // undisturbed
};

// What a user can start in the main window right after the start-up.
std::vector<Operation> OperationsAtStart(UnitType kind) {
    const shell_testing::ProgramRun program(kind);
    std::vector<Operation> ops;
    for (const UserAction& a : shell_testing::ActionsInReach({}))
        if (a.window == "frmMain" && (a.kind == ActionClass::MenuItem || a.kind == ActionClass::Button))
            ops.push_back({{}, a, {}});
    return ops;
}

// The operations all kinds share talk to the modem alike whatever the unit: a release kind explores those
// only it enables.
std::vector<Operation> OperationsToExplore(UnitType kind) {
    std::vector<Operation> ops = OperationsAtStart(kind);
    if (kind == UnitType::Modem) return ops;
    const std::vector<Operation> shared = OperationsAtStart(UnitType::Modem);
    std::erase_if(ops, [&shared](const Operation& op) {
        return std::any_of(shared.begin(), shared.end(),
                           [&op](const Operation& s) { return s.first == op.first; });
    });
    return ops;
}

// The operation followed by a button of each window it opened after its last press.
std::vector<Operation> Extensions(const Operation& op, const Outcome& base) {
    std::vector<Operation> more;
    if (op.then.size() >= kMaxPresses) return more;
    for (const shell_testing::WindowSeen& w : base.windows) {
        if (w.afterPresses != op.then.size() || shell_testing::AnsweredOneWay(w.window)) continue;
        for (const UserAction& button : w.buttons) {
            Operation next = op;
            next.then.push_back(button);
            more.push_back(std::move(next));
        }
    }
    return more;
}

std::string Describe(const Operation& op, const std::optional<Injection>& injection, const Outcome& base,
                     const Outcome& run) {
    std::ostringstream text;
    text << "operation: " << op.text() << "\n";
    if (injection) {
        const std::vector<shell_testing::WaitSeen>& moments =
            shell_testing::MomentsOf(base, injection->where);
        const shell_testing::WaitSeen& w = moments[injection->index - 1];
        text << shell_testing::MomentName(injection->where) << " " << injection->index << " of "
             << moments.size() << " (" << w.time << " s, after \"" << w.after << "\""
             << (w.phase.empty() ? "" : ", " + w.phase) << ")\n"
             << "action: " << injection->text() << "\n";
    } else {
        text << "undisturbed\n";
    }
    text << "broke:\n";
    for (const std::string& b : run.broken) text << "  " << b << "\n";
    text << "shown:\n" << run.shown << "transcript from the operation's start:\n" << run.transcript;
    return text.str();
}

// Every operation undisturbed, breadth first: its moments, and the windows that lead to further operations.
// One that fails undisturbed is reported here and not disturbed.
std::vector<Explored> RunUndisturbed(UnitType kind) {
    std::deque<Operation> todo;
    for (Operation& op : OperationsToExplore(kind)) todo.push_back(std::move(op));
    std::vector<Explored> explored;
    while (!todo.empty() && explored.size() < kMaxOperations) {
        Operation op = std::move(todo.front());
        todo.pop_front();
        Outcome base = shell_testing::RunOperation(kind, op, std::nullopt);
        for (Operation& more : Extensions(op, base)) todo.push_back(std::move(more));
        if (!base.broken.empty()) {
            ADD_FAILURE() << Describe(op, std::nullopt, base, base);
            continue;
        }
        explored.push_back({std::move(op), std::move(base)});
    }
    EXPECT_TRUE(todo.empty()) << todo.size() << " operations left beyond the bound of " << kMaxOperations;
    return explored;
}

// Actions of the main window whose own operation never waits: they cannot start a second conversation.
std::vector<UserAction> Quiet(const std::vector<Explored>& explored) {
    std::vector<UserAction> quiet;
    for (const Explored& e : explored)
        if (e.op.then.empty() && e.base.waits.empty() && e.base.ticks.empty()) quiet.push_back(e.op.first);
    return quiet;
}

bool Contains(const std::vector<UserAction>& actions, const UserAction& a) {
    return std::find(actions.begin(), actions.end(), a) != actions.end();
}

const UserAction kCloseMain{ActionClass::Close, "frmMain", ""};
const UserAction kExitCancel{ActionClass::Button, "FrmExit", "Cancel"};

// What a user does at one moment with one action in reach: the action; the main window's close also
// answered with Cancel in the exit warning; a box's answer also after leaving the box up a long while. A box
// is application-modal: while it is up no other window takes a click, a key or a close, and only the timers
// act elsewhere.
std::vector<Injection> Variants(MomentKind where, size_t k, const UserAction& a) {
    std::vector<Injection> variants{{.where = where, .index = k, .action = a}};
    if (a == kCloseMain) variants.push_back({.where = where, .index = k, .action = a, .answer = kExitCancel});
    if (a.kind == ActionClass::BoxAnswer)
        variants.push_back({.where = where, .index = k, .action = a, .longRead = true});
    return variants;
}

// The class of an injection for the sample: its action's, told apart by what the user does beside it.
std::tuple<ActionClass, bool, bool, bool> ClassOf(const Injection& injection) {
    return {injection.action.kind, injection.answer.has_value(), injection.then.has_value(),
            injection.longRead};
}

// At the first and the last moment of a kind and three between them, the actions in reach that are not
// quiet, with their variants; past `bound`, the first of each class of action (menu item, button, Close box,
// key, box answer, each variant apart) and of each window, and the rest spread over them.
std::vector<Injection> Sample(const Outcome& base, MomentKind where, const std::vector<UserAction>& quiet,
                              size_t bound) {
    std::vector<Injection> runs;
    const std::vector<shell_testing::WaitSeen>& moments = shell_testing::MomentsOf(base, where);
    const size_t n = moments.size();
    if (n == 0) return runs;
    std::vector<size_t> picked;
    for (size_t quarter = 0; quarter <= 4; ++quarter) picked.push_back(1 + quarter * (n - 1) / 4);
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    for (const size_t k : picked)
        for (const UserAction& a : moments[k - 1].inReach)
            if (!Contains(quiet, a))
                for (Injection& variant : Variants(where, k, a)) runs.push_back(std::move(variant));
    if (runs.size() <= bound) return runs;
    std::set<size_t> picks;
    std::set<std::tuple<ActionClass, bool, bool, bool>> classes;
    std::set<std::string> windows;
    for (size_t i = 0; i < runs.size() && picks.size() < bound; ++i)
        if (classes.insert(ClassOf(runs[i])).second | windows.insert(runs[i].action.window).second)
            picks.insert(i);
    for (size_t i = 0; picks.size() < bound; ++i) picks.insert(i * runs.size() / bound);
    std::vector<Injection> sampled;
    for (const size_t i : picks) sampled.push_back(runs[i]);
    return sampled;
}

// A failure's first line without its numbers (times, counts): one fault met at several moments reads alike.
std::string FaultKind(const Outcome& run) {
    std::string kind = run.broken.front();
    std::erase_if(kind, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return kind;
}

// Runs the operation with each injection and reports each new way it breaks: the same fault met again at
// its other moments adds nothing.
void Disturb(UnitType kind, const Operation& op, const Outcome& base,
             const std::vector<Injection>& injections, const shell_testing::Datalogger& datalogger = {}) {
    std::set<std::string> reported;
    for (const Injection& injection : injections) {
        const Outcome run = shell_testing::RunOperation(kind, op, injection, datalogger);
        if (!run.broken.empty() && reported.insert(FaultKind(run)).second)
            ADD_FAILURE() << Describe(op, injection, base, run);
    }
}

// The undisturbed exploration of one kind, shared by the cases of that kind in one test program.
const std::vector<Explored>& ExploredOf(UnitType kind) {
    static std::map<UnitType, std::vector<Explored>> explored;
    const auto found = explored.find(kind);
    if (found != explored.end()) return found->second;
    return explored.emplace(kind, RunUndisturbed(kind)).first->second;
}

// For each window an operation leaves open beside the main window, the first operation that does: its
// presses, and what the main window then offers.
struct Beside {
    std::string window;
    Operation opening;
    std::vector<UserAction> inReach;
};

std::vector<Beside> WindowsLeftOpen(const std::vector<Explored>& explored) {
    std::vector<Beside> beside;
    for (const auto& [op, base] : explored)
        for (const std::string& window : base.leftOpen)
            if (std::none_of(beside.begin(), beside.end(),
                             [&window](const Beside& b) { return b.window == window; }))
                beside.push_back({window, op, base.inReachAfter});
    return beside;
}

// The explored operations that start from the main window as it is beside the open window: those still at
// work between their waits first, longest first (a download, a noise test), then a spread of the rest that
// wait. A
// release kind's window stands beside the operations all kinds share too.
std::vector<Operation> OperationsBeside(const Beside& open, UnitType kind) {
    std::vector<const Explored*> all;
    for (const UnitType from : {kind, UnitType::Modem}) {
        for (const Explored& e : ExploredOf(from)) all.push_back(&e);
        if (kind == UnitType::Modem) break;
    }
    std::vector<const Explored*> atWork;
    std::vector<const Explored*> waiting;
    for (const Explored* each : all) {
        const Explored& e = *each;
        if (e.op.first.window != "frmMain" || !Contains(open.inReach, e.op.first)) continue;
        if (!e.base.ticks.empty())
            atWork.push_back(&e);
        else if (!e.base.waits.empty())
            waiting.push_back(&e);
    }
    std::stable_sort(atWork.begin(), atWork.end(), [](const Explored* a, const Explored* b) {
        return a->base.ticks.size() > b->base.ticks.size();
    });
    std::vector<Operation> ops;
    for (const Explored* e : atWork)
        if (ops.size() < kBesideOperations) ops.push_back(e->op);
    const size_t left = kBesideOperations - std::min(ops.size(), kBesideOperations);
    for (size_t i = 0; i < left && i < waiting.size(); ++i)
        ops.push_back(waiting[i * waiting.size() / left]->op);
    for (Operation& op : ops) {
        op.beside = open.opening.beside;
        op.beside.push_back(open.opening.first);
        op.beside.insert(op.beside.end(), open.opening.then.begin(), open.opening.then.end());
    }
    return ops;
}

// Every action of the window beside at the middle moment of the operation's ticks, or of its waits when it
// has no ticks: the sample spreads over both windows and may miss the one beside.
std::vector<Injection> InWindowBeside(const Outcome& base, const std::string& window) {
    std::vector<Injection> runs;
    const MomentKind where = base.ticks.empty() ? MomentKind::Wait : MomentKind::Tick;
    const std::vector<shell_testing::WaitSeen>& moments = shell_testing::MomentsOf(base, where);
    if (moments.empty()) return runs;
    const size_t k = (moments.size() + 1) / 2;
    for (const UserAction& a : moments[k - 1].inReach)
        if (a.window == window) runs.push_back({.where = where, .index = k, .action = a});
    return runs;
}

const UserAction kOpensDownload{ActionClass::MenuItem, "frmMain", "mnuDataloggerDownload"};
const UserAction kContinueDownload{ActionClass::Button, "frmDLTime", "Command1"};
const UserAction kAbortDownload{ActionClass::Button, "frmDLing", "cmdAbort"};

// The datalogger download run undisturbed, and a tick in the middle of its stream where its Abort is in
// reach (0: none).
struct Download {
    Operation op{{}, kOpensDownload, {kContinueDownload}};
    Outcome base;
    size_t midStream = 0;
};

Download DownloadOf(UnitType kind) {
    Download download;
    download.base = shell_testing::RunOperation(kind, download.op, std::nullopt);
    std::vector<size_t> streaming;
    for (size_t k = 1; k <= download.base.ticks.size(); ++k)
        if (Contains(download.base.ticks[k - 1].inReach, kAbortDownload)) streaming.push_back(k);
    if (!streaming.empty()) download.midStream = streaming[streaming.size() / 2];
    return download;
}

// Undisturbed, the download must pass and offer its Abort in mid-stream.
::testing::AssertionResult Explorable(const Download& download) {
    if (!download.base.broken.empty())
        return ::testing::AssertionFailure()
               << Describe(download.op, std::nullopt, download.base, download.base);
    if (download.midStream == 0)
        return ::testing::AssertionFailure() << "no tick of the download offers its Abort";
    return ::testing::AssertionSuccess();
}

struct KindCase {
    const char* name;
    UnitType kind;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class Explore : public ::testing::TestWithParam<KindCase> {};

TEST_P(Explore, EveryOperationSurvivesWhatAUserDoesInItsWaits) {
    const std::vector<Explored>& explored = ExploredOf(GetParam().kind);
    const std::vector<UserAction> quiet = Quiet(explored);
    for (const auto& [op, base] : explored)
        Disturb(GetParam().kind, op, base, Sample(base, MomentKind::Wait, quiet, kWaitRuns));
}

TEST_P(Explore, EveryOperationSurvivesWhatAUserDoesAtItsTicksAndInItsBoxes) {
    const std::vector<Explored>& explored = ExploredOf(GetParam().kind);
    const std::vector<UserAction> quiet = Quiet(explored);
    for (const auto& [op, base] : explored) {
        std::vector<Injection> injections = Sample(base, MomentKind::Tick, quiet, kTickRuns);
        const std::vector<Injection> inBoxes = Sample(base, MomentKind::Box, quiet, kBoxRuns);
        injections.insert(injections.end(), inBoxes.begin(), inBoxes.end());
        Disturb(GetParam().kind, op, base, injections);
    }
}

TEST_P(Explore, OperationsBesideAnOpenWindowSurviveWhatAUserDoesInBoth) {
    const UnitType kind = GetParam().kind;
    const std::vector<Explored>& explored = ExploredOf(kind);
    const std::vector<UserAction> quiet = Quiet(explored);
    for (const Beside& open : WindowsLeftOpen(explored)) {
        for (const Operation& op : OperationsBeside(open, kind)) {
            const Outcome base = shell_testing::RunOperation(kind, op, std::nullopt);
            if (!base.broken.empty()) {
                ADD_FAILURE() << Describe(op, std::nullopt, base, base);
                continue;
            }
            std::vector<Injection> injections = Sample(base, MomentKind::Wait, quiet, kBesideRuns);
            for (const std::vector<Injection>& more :
                 {Sample(base, MomentKind::Tick, quiet, kBesideRuns), InWindowBeside(base, open.window)})
                injections.insert(injections.end(), more.begin(), more.end());
            Disturb(kind, op, base, injections);
        }
    }
}

// A download keeps the modem until the remote unit has stopped sending: an operation the user starts right
// after its Abort, or at the next ticks, must not talk into the stream still arriving.
TEST_P(Explore, ADownloadSurvivesItsAbortFollowedAtOnceByAnyOperation) {
    const UnitType kind = GetParam().kind;
    const Download download = DownloadOf(kind);
    ASSERT_TRUE(Explorable(download));
    // The actions of the main window a user has on line, as the download's end leaves it.
    std::vector<UserAction> quiet = Quiet(ExploredOf(UnitType::Modem));
    const std::vector<UserAction> quietOfKind = Quiet(ExploredOf(kind));
    quiet.insert(quiet.end(), quietOfKind.begin(), quietOfKind.end());
    std::vector<Injection> injections;
    for (const UserAction& a : download.base.inReachAfter)
        if (a.window == "frmMain" && a.kind != ActionClass::Close && !Contains(quiet, a))
            injections.push_back({.where = MomentKind::Tick,
                                  .index = download.midStream,
                                  .action = kAbortDownload,
                                  .then = a});
    Disturb(kind, download.op, download.base, injections);
}

// The exit warning's Cancel keeps the program running to change the configuration: during a download the
// register dialog it opens must wait for the download's end.
TEST_P(Explore, ADownloadSurvivesTheMainWindowsCloseAnsweredWithCancel) {
    const UnitType kind = GetParam().kind;
    const Download download = DownloadOf(kind);
    ASSERT_TRUE(Explorable(download));
    Disturb(kind, download.op, download.base,
            {{.where = MomentKind::Tick,
              .index = download.midStream,
              .action = kCloseMain,
              .answer = kExitCancel}});
}

INSTANTIATE_TEST_SUITE_P(RemoteKinds, Explore,
                         ::testing::Values(KindCase{"PlainModem", UnitType::Modem},
                                           KindCase{"Release", UnitType::Release},
                                           KindCase{"BurnWire", UnitType::BurnWire}),
                         testing_support::CaseName());

// --- a window standing in command mode for its OK, beside a download

// A window that stands in command mode for its OK (the empty-datalogger notice, the automatic configuration's
// results) leaves the main window's menus off. A user reaches the download beside it once another window's
// exchange has ended on line: here the release window's Send, opened before it. The OK or the window's Close
// box, pressed while the download holds the modem, must leave the modem to the download: no "ATO" under it,
// and the datalogger arrives whole.
struct CommandModeCase {
    const char* name;
    UnitType kind;
    const char* window;
    const char* ok;      // its OK button's name
    UserAction opening;  // in the main window, on line
    // The notice needs a datalogger empty when it opens; the unit logs before the download.
    shell_testing::Datalogger datalogger;
};

void PrintTo(const CommandModeCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandModeWindowBesideADownload : public ::testing::TestWithParam<CommandModeCase> {};

const UserAction kOpensReleaseWindow{ActionClass::MenuItem, "frmMain", "mnuAccCommSndReleaseCmd"};
const UserAction kSendRelease{ActionClass::Button, "frmRelease", "Send"};

TEST_P(CommandModeWindowBesideADownload, ItsOkAndCloseLeaveTheModemToTheDownload) {
    const CommandModeCase& c = GetParam();
    const UserAction okButton{ActionClass::Button, c.window, c.ok};
    const UserAction closeBox{ActionClass::Close, c.window, ""};
    const Operation op{{kOpensReleaseWindow, c.opening, kSendRelease}, kOpensDownload, {kContinueDownload}};
    const Outcome base = shell_testing::RunOperation(c.kind, op, std::nullopt, c.datalogger);
    ASSERT_TRUE(base.broken.empty()) << Describe(op, std::nullopt, base, base);
    std::vector<size_t> ticks;
    for (size_t k = 1; k <= base.ticks.size(); ++k)
        if (Contains(base.ticks[k - 1].inReach, okButton)) ticks.push_back(k);
    ASSERT_FALSE(ticks.empty()) << c.window << " is not in reach at the download's ticks";
    std::vector<Injection> injections;
    for (const size_t k : {ticks.front(), ticks[ticks.size() / 2], ticks.back()})
        for (const UserAction& a : {okButton, closeBox})
            injections.push_back({.where = MomentKind::Tick, .index = k, .action = a});
    Disturb(c.kind, op, base, injections, c.datalogger);
}

const UserAction kOpensAutoConfiguration{ActionClass::MenuItem, "frmMain", "mnuAutoConfig"};
const shell_testing::Datalogger kLogged{};
const shell_testing::Datalogger kEmptyUntilTheDownload{0, shell_testing::kDataloggerBytes};

INSTANTIATE_TEST_SUITE_P(
    Windows, CommandModeWindowBesideADownload,
    ::testing::Values(CommandModeCase{"EmptyNoticeOnARelease", UnitType::Release, "frmEmptydatalogger",
                                      "Command1", kOpensDownload, kEmptyUntilTheDownload},
                      CommandModeCase{"EmptyNoticeOnABurnWire", UnitType::BurnWire, "frmEmptydatalogger",
                                      "Command1", kOpensDownload, kEmptyUntilTheDownload},
                      CommandModeCase{"AutoConfigurationResultsOnARelease", UnitType::Release,
                                      "frmAutoConRes", "OK", kOpensAutoConfiguration, kLogged},
                      CommandModeCase{"AutoConfigurationResultsOnABurnWire", UnitType::BurnWire,
                                      "frmAutoConRes", "OK", kOpensAutoConfiguration, kLogged}),
    testing_support::CaseName());

}  // namespace

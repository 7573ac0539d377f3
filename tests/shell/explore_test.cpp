// An exploring test over the whole program. Every operation a user can start in the started program (an
// enabled menu item or button of the main window, then the buttons of the windows it opens) runs once
// undisturbed, to count its waits; then, at sampled waits, a user acts as they could at that moment (a menu
// item, a button or a Close box in reach) and everything runs to its end. After each run the link must have
// held: the modem got no command line while on line and no escape while in command mode, no register write
// is left unstored, the program ended only through the user's close, and the main window is on line and
// usable again. A failure names the remote kind, the operation, the wait, the action and the transcript.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "operation_run.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "user_actions.h"

namespace {

using modemsim::UnitType;
using shell_testing::ActionClass;
using shell_testing::Injection;
using shell_testing::Operation;
using shell_testing::Outcome;
using shell_testing::UserAction;

// The bounds that keep the three kinds within half a minute under the sanitizers, a few hundred runs of a
// freshly started program: the operations' depth and number, and the disturbed runs of each (at most five of
// its waits, see Sample).
constexpr size_t kMaxPresses = 2;      // window buttons after the first action
constexpr size_t kMaxOperations = 80;  // of one remote kind
constexpr size_t kMaxActionRuns = 10;  // of one operation, besides one of each class of action

struct Explored {
    Operation op;
    Outcome base;  // undisturbed
};

// What a user can start in the main window right after the start-up.
std::vector<Operation> OperationsAtStart(UnitType kind) {
    const shell_testing::ProgramRun program(kind);
    std::vector<Operation> ops;
    for (const UserAction& a : shell_testing::ActionsInReach({}))
        if (a.window == "frmMain" && a.kind != ActionClass::Close) ops.push_back({a, {}});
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
        const shell_testing::WaitSeen& w = base.waits[injection->wait - 1];
        text << "wait " << injection->wait << " of " << base.waits.size() << " (" << w.time << " s, after \""
             << w.after << "\"" << (w.phase.empty() ? "" : ", " + w.phase) << ")\n"
             << "action: " << injection->action.text() << "\n";
    } else {
        text << "undisturbed\n";
    }
    text << "broke:\n";
    for (const std::string& b : run.broken) text << "  " << b << "\n";
    text << "shown:\n" << run.shown << "transcript from the operation's start:\n" << run.transcript;
    return text.str();
}

// Every operation undisturbed, breadth first: its waits, and the windows that lead to further operations.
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
        if (e.op.then.empty() && e.base.waits.empty()) quiet.push_back(e.op.first);
    return quiet;
}

// At the first and the last wait and three between them, every action in reach that is not quiet; past the
// bound, spread over them with each class of action (menu item, button, Close box) at least once.
std::vector<Injection> Sample(const Outcome& base, const std::vector<UserAction>& quiet) {
    std::vector<Injection> runs;
    const size_t n = base.waits.size();
    if (n == 0) return runs;
    std::vector<size_t> waits;
    for (size_t quarter = 0; quarter <= 4; ++quarter) waits.push_back(1 + quarter * (n - 1) / 4);
    waits.erase(std::unique(waits.begin(), waits.end()), waits.end());
    for (const size_t k : waits)
        for (const UserAction& a : base.waits[k - 1].inReach)
            if (std::find(quiet.begin(), quiet.end(), a) == quiet.end()) runs.push_back({k, a});
    if (runs.size() <= kMaxActionRuns) return runs;
    std::set<size_t> picks;
    for (size_t i = 0; i < kMaxActionRuns; ++i) picks.insert(i * runs.size() / kMaxActionRuns);
    for (const ActionClass c : {ActionClass::MenuItem, ActionClass::Button, ActionClass::Close}) {
        const auto first =
            std::find_if(runs.begin(), runs.end(), [c](const Injection& r) { return r.action.kind == c; });
        if (first != runs.end()) picks.insert(static_cast<size_t>(first - runs.begin()));
    }
    std::vector<Injection> sampled;
    for (const size_t i : picks) sampled.push_back(runs[i]);
    return sampled;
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
    const UnitType kind = GetParam().kind;
    const std::vector<Explored> explored = RunUndisturbed(kind);
    const std::vector<UserAction> quiet = Quiet(explored);
    for (const auto& [op, base] : explored) {
        for (const Injection& injection : Sample(base, quiet)) {
            const Outcome run = shell_testing::RunOperation(kind, op, injection);
            if (!run.broken.empty()) {
                // The first action that breaks the operation; the others at its waits mostly repeat it.
                ADD_FAILURE() << Describe(op, injection, base, run);
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RemoteKinds, Explore,
                         ::testing::Values(KindCase{"PlainModem", UnitType::Modem},
                                           KindCase{"Release", UnitType::Release},
                                           KindCase{"BurnWire", UnitType::BurnWire}),
                         testing_support::CaseName());

}  // namespace

#pragma once
// One run of the exploring test: a freshly started program, one operation a user starts (a menu item or a
// button of the main window, then buttons of the windows it opens), optionally after another operation that
// left a window of its own open beside the main window, and optionally one more action of the user at one
// moment of that operation: inside its k-th wait, at its k-th timer tick outside a wait, or at its k-th
// message box, with what the user does right after it. Everything then runs to its end: modal windows and
// message boxes are answered as a user would, the windows the operation leaves open are closed, and what
// still runs after a minute is stopped. The outcome holds the moments the run met and what it broke. A run
// still going after a minute of real time ends the test program, naming the run.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "started_program.h"
// clang-format on

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "user_actions.h"

namespace shell_testing {

// Virtual seconds from an operation's start after which the user stops whatever of it still runs, and after
// which a run still going is a fault.
inline constexpr double kGiveUpAfter = 60.0;
inline constexpr double kRunBound = 150.0;
// The remote unit's datalogger: a few seconds of stream, many ticks of the receive timer.
inline constexpr long kDataloggerBytes = 1000;

struct Operation {
    // The presses of another operation that leaves a window open beside the main window, run to its rest
    // first; empty: the operation starts from the program as the start-up left it.
    std::vector<UserAction> beside;
    UserAction first;              // in the main window
    std::vector<UserAction> then;  // buttons, each pressed once its window is shown

    std::string text() const;
};

// Where a user can act while an operation runs: inside one of its waits; at a tick of the timers outside
// any wait (the event loop between the operation's steps, or a pass that lets events run between its
// waits) while the operation is still at work; in a message box it shows.
enum class MomentKind { Wait, Tick, Box };

struct Injection {
    MomentKind where = MomentKind::Wait;
    size_t index = 0;  // 1-based, in the order the undisturbed run met the moments of that kind
    UserAction action;
    // How the user answers the modal window the action brings up, where not as the run answers it
    // (kAnswers): the exit warning's Cancel. Pressed whenever that window shows, also once a held close is
    // carried out.
    std::optional<UserAction> answer = std::nullopt;
    // What the user does at once after the action, and again at each of the next kFollowUpTicks ticks of
    // the timers: an operation of the main window right after an Abort.
    std::optional<UserAction> then = std::nullopt;
    // In a box: the user leaves it up kLongReadSeconds instead of a few, long enough for what the operation
    // left to its timers to run out under it (a unit's message arriving, a stream ending). A box is
    // application-modal: nothing else a user could do reaches another window meanwhile.
    bool longRead = false;

    static constexpr size_t kFollowUpTicks = 2;
    static constexpr double kLongReadSeconds = 30.0;

    std::string text() const;
};

struct WaitSeen {
    double time;
    std::string after;                // the last command line or escape the modem had then; a box's text
    std::string phase;                // "" in the operation itself, else what the run was doing to end it
    std::vector<UserAction> inReach;  // in the undisturbed run
};

// A window the operation's own actions opened, in the undisturbed run.
struct WindowSeen {
    size_t afterPresses;  // how many of the operation's buttons had been pressed when it showed
    std::string window;
    std::vector<UserAction> buttons;
};

// How many bytes the remote unit's datalogger holds when the program starts, and once the operation beside
// has come to rest: a unit that logged meanwhile (the empty-datalogger notice left open beside a download).
struct Datalogger {
    long atStart = kDataloggerBytes;
    long atOperation = kDataloggerBytes;
};

struct Outcome {
    std::vector<WaitSeen> waits;
    std::vector<WaitSeen> ticks;
    std::vector<WaitSeen> boxes;
    std::vector<WindowSeen> windows;
    // The windows besides the main one the operation left shown, and what was in reach then (undisturbed).
    std::vector<std::string> leftOpen;
    std::vector<UserAction> inReachAfter;
    std::vector<std::string> broken;  // what the run broke, one line each
    std::string shown;                // the windows and message boxes shown since the operation's start
    std::string transcript;           // the line since the operation's start
};

// The started program of one run: the fixture of the shell's tests, made by hand once for each run.
class ProgramRun : public StartedProgram {
  public:
    explicit ProgramRun(modemsim::UnitType kind, long dataloggerBytes = kDataloggerBytes);
    void TestBody() override {}

    using StartedProgram::clock;
    using StartedProgram::configFileWritten;
    using StartedProgram::dialogs;
    using StartedProgram::fileDialogs;
    using StartedProgram::modem;
};

const std::vector<WaitSeen>& MomentsOf(const Outcome& outcome, MomentKind kind);
const char* MomentName(MomentKind kind);

// Runs it; `injection` none: the undisturbed run, which also notes what is in reach at each wait and the
// windows the operation opens.
Outcome RunOperation(modemsim::UnitType kind, const Operation& op, const std::optional<Injection>& injection,
                     const Datalogger& datalogger = {});

// The windows the run answers in one way only (the exit warning's OK, the release confirmation's YES):
// their buttons are not explored one by one.
bool AnsweredOneWay(const std::string& window);

}  // namespace shell_testing

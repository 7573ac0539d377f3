#pragma once
// One run of the exploring test: a freshly started program, one operation a user starts (a menu item or a
// button of the main window, then buttons of the windows it opens), and optionally one more action of the
// user inside the k-th wait of that operation. Everything then runs to its end: modal windows and message
// boxes are answered as a user would, the windows the operation leaves open are closed, and what still
// runs after a minute is stopped. The outcome holds the waits the run met and what it broke.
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

struct Operation {
    UserAction first;              // in the main window
    std::vector<UserAction> then;  // buttons, each pressed once its window is shown

    std::string text() const;
};

struct Injection {
    size_t wait;  // 1-based, in the order the undisturbed run met them
    UserAction action;
};

struct WaitSeen {
    double time;
    std::string after;                // the last command line or escape the modem had then
    std::string phase;                // "" in the operation itself, else what the run was doing to end it
    std::vector<UserAction> inReach;  // in the undisturbed run
};

// A window the operation's own actions opened, in the undisturbed run.
struct WindowSeen {
    size_t afterPresses;  // how many of the operation's buttons had been pressed when it showed
    std::string window;
    std::vector<UserAction> buttons;
};

struct Outcome {
    std::vector<WaitSeen> waits;
    std::vector<WindowSeen> windows;
    std::vector<std::string> broken;  // what the run broke, one line each
    std::string shown;                // the windows and message boxes shown since the operation's start
    std::string transcript;           // the line since the operation's start
};

// The started program of one run: the fixture of the shell's tests, made by hand once for each run.
class ProgramRun : public StartedProgram {
  public:
    explicit ProgramRun(modemsim::UnitType kind);
    void TestBody() override {}

    using StartedProgram::clock;
    using StartedProgram::configFileWritten;
    using StartedProgram::dialogs;
    using StartedProgram::fileDialogs;
    using StartedProgram::modem;
};

// Runs it; `injection` none: the undisturbed run, which also notes what is in reach at each wait and the
// windows the operation opens.
Outcome RunOperation(modemsim::UnitType kind, const Operation& op, const std::optional<Injection>& injection);

// The windows the run answers in one way only (the exit warning's OK, the release confirmation's YES):
// their buttons are not explored one by one.
bool AnsweredOneWay(const std::string& window);

}  // namespace shell_testing

// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "operation_run.h"
// clang-format on

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "config/frm_config.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/program_end.h"
#include "platform/scoped_flag.h"
#include "release/frm_release.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/menu_states.h"

namespace shell_testing {
namespace {

using modemsim::TranscriptEvent;

// --- what the user does with the windows

// Windows whose Close box is not how a user leaves them, and the button that is.
const std::map<std::string, std::string> kAnswers = {
    {"FrmExit", "OK"},             // the user closing the main window means it
    {"frmReleaseConfirm", "YES"},  // the release goes on, as a message box's default does
};
// Windows without a Close box, and the button that leaves them.
const std::map<std::string, std::string> kLeftBy = {
    {"frmRelease", "Cancel"},
};

// A user's action that closes its window: its Close box, or the button a window without one is left by.
bool Leaves(const UserAction& action) {
    const auto button = kLeftBy.find(action.window);
    return action.kind == ActionClass::Close ||
           (action.kind == ActionClass::Button && button != kLeftBy.end() && button->second == action.name);
}

void StepDown(platform::Form& window, const char* upDown) {
    if (auto* control = window.findChild<platform::UpDown*>(upDown)) control->stepDown();
}

// What a user types into a window before pressing one of its buttons. New values make the SET of the
// register dialog and of the settings panel write registers.
const std::map<std::string, std::function<void()>> kTyped = {
    {"frmRelease", [] { frmRelease().txtCode->setText("12345"); }},
    {"frmConfig",
     [] {
         StepDown(frmConfig(), "UpDown2");  // S6, the power
         StepDown(frmConfig(), "UpDown6");  // S8, the forwarding delay
     }},
    {"frmMain",
     [] {
         for (const int i : {0, 1}) {
             frmMain().UpDown2[i]->stepDown();  // the bit rate
             frmMain().UpDown3[i]->stepDown();  // the power
         }
     }},
};

void TypeBefore(const UserAction& action) {
    const auto typed = kTyped.find(action.window);
    if (typed != kTyped.end() && action.kind == ActionClass::Button) typed->second();
}

// The buttons that stop an operation that runs until the user stops it.
const std::set<std::string> kStopButtons = {"Halt", "Halt Test", "Halt Transfer", "Stop Ping", "Abort"};

const char* kFileToSend = "explore-send.txt";
const char* kFileToSave = "explore-saved.txt";
// The boxes that end a download, as they start.
const char* kDownloadComplete = "Download Complete";
const char* kDownloadAborted = "Download aborted.";

// How long the run lets the timers run after the operation's handler, and the step between two ticks.
constexpr double kSettleSeconds = 2.0;
constexpr double kTickSeconds = 0.5;
// How long a user reads a box before answering it.
constexpr double kBoxReadSeconds = 3.0;
constexpr int kRemoteUnit = 7;  // the unit the start-up's ID window names

// Thrown from a wait once a run has gone on too long.
struct RunBoundReached {};

// A run that loops without the virtual clock moving (a held action that holds itself again on every pass)
// never reaches the run bound, and a loop that never lets events run cannot be stopped from inside it. A
// thread of its own watches each run in real time: past the bound it names the run and ends the test
// program with a failure. Healthy runs take well under a second, also under the sanitizers on a loaded
// machine.
class RealTimeWatch {
  public:
    static constexpr std::chrono::seconds kBound{60};

    static RealTimeWatch& instance() {
        static RealTimeWatch watch;
        return watch;
    }
    void arm(std::string run) {
        std::string named = testName() + ": a run still going after " + std::to_string(kBound.count()) +
                            " s of real time\n" + run;
        {
            const std::lock_guard lock(mutex_);
            run_ = std::move(named);
            deadline_ = std::chrono::steady_clock::now() + kBound;
            armed_ = true;
        }
        wake_.notify_one();
    }
    void disarm() {
        {
            const std::lock_guard lock(mutex_);
            armed_ = false;
        }
        wake_.notify_one();
    }

  private:
    RealTimeWatch() : thread_([this] { watch(); }) {}
    ~RealTimeWatch() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                wake_.wait(lock);
            } else if (std::chrono::steady_clock::now() < deadline_) {
                wake_.wait_until(lock, deadline_);
            } else {
                std::fprintf(stderr, "\n%s\n", run_.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }
    static std::string testName() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? std::string(test->test_suite_name()) + "." + test->name() : "the exploring test";
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::string run_;
    std::thread thread_;  // last: it starts once the rest is made
};

// The watch over one run, from its start to its end.
class WatchedRun {
  public:
    explicit WatchedRun(std::string run) { RealTimeWatch::instance().arm(std::move(run)); }
    ~WatchedRun() { RealTimeWatch::instance().disarm(); }
    WatchedRun(const WatchedRun&) = delete;
    WatchedRun& operator=(const WatchedRun&) = delete;
};

// The caption of the register dialog the exit warning's Cancel opens.
const char* kPredeploymentDialog = "Predeployment Configuration";

// The captions of the windows shown during a run, modeless ones too (the scripted dialogs see only the
// modal ones): what a held action opened once the modem was free shows here.
class ShownCaptions : public QObject {
  public:
    ShownCaptions() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownCaptions() override { QCoreApplication::instance()->removeEventFilter(this); }
    ShownCaptions(const ShownCaptions&) = delete;
    ShownCaptions& operator=(const ShownCaptions&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (const auto* form = qobject_cast<const platform::Form*>(watched))
                captions_.push_back(form->windowTitle().toStdString());
        return false;
    }
    size_t count() const { return captions_.size(); }
    bool shownSince(size_t mark, const std::string& caption) const {
        return std::find(captions_.begin() + static_cast<long>(mark), captions_.end(), caption) !=
               captions_.end();
    }

  private:
    std::vector<std::string> captions_;
};

// What the program sent that can start or end a wait: command lines, escapes, ping letters, the break.
bool IsHostEvent(const TranscriptEvent& e) {
    using Kind = TranscriptEvent::Kind;
    return (e.kind == Kind::HostLine && !e.onLine) || e.kind == Kind::HostRaw || e.kind == Kind::HostPing ||
           e.kind == Kind::BreakOn || e.kind == Kind::BreakOff;
}

std::string UnsavedRegisters(const modemsim::SimModem& modem) {
    std::string text;
    for (const auto& [n, value] : modem.registers()) {
        const auto stored = modem.storedRegisters().find(n);
        if (stored == modem.storedRegisters().end() || stored->second != value)
            text += (text.empty() ? "S" : ", S") + std::to_string(n);
    }
    return text;
}

void WriteFileToSend() {
    QFile file(kFileToSend);
    if (!file.open(QIODevice::WriteOnly)) return;
    for (int line = 1; line <= 8; ++line)
        file.write(("Line " + std::to_string(line) + " of the file\r\n").c_str());
}

template <class AnOutcome>
auto& MomentsIn(AnOutcome& outcome, MomentKind kind) {
    switch (kind) {
        case MomentKind::Tick:
            return outcome.ticks;
        case MomentKind::Box:
            return outcome.boxes;
        case MomentKind::Wait:
            break;
    }
    return outcome.waits;
}

// The test's message boxes, with a word for the run before each answer goes back.
class BoxMoments : public platform::Dialogs {
  public:
    using OnBox = std::function<int(const std::string& text, int style, int answer)>;
    BoxMoments(platform::Dialogs& scripted, OnBox onBox) : scripted_(scripted), onBox_(std::move(onBox)) {}

    int messageBox(const platform::ShownText& text, int style, const std::string& title) override {
        return onBox_(text.utf8(), style, scripted_.messageBox(text, style, title));
    }
    void runModal(platform::Form& form) override { scripted_.runModal(form); }

  private:
    platform::Dialogs& scripted_;
    OnBox onBox_;
};

std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// Still at work after its handler returned: a download streaming in, a capture or a noise test running, a
// release waiting for its unit's message, the link held out of on-line mode by an open window, or any hold
// the conversation's owner knows of.
bool OperationAtWork() {
    return ModemHoldOn() || gDownloadActive || gCaptureOn || gNoiseTestOn || gReleasePending || !gOnLine;
}

// What names a run: the operation, the moment and the action.
std::string RunText(const Operation& op, const std::optional<Injection>& injection) {
    std::string text = "operation: " + op.text() + "\n";
    if (!injection) return text + "undisturbed";
    return text + MomentName(injection->where) + " " + std::to_string(injection->index) +
           "\naction: " + injection->text();
}

class OperationRun {
  public:
    OperationRun(modemsim::UnitType kind, const Operation& op, const std::optional<Injection>& injection,
                 const Datalogger& datalogger)
        : watched_(RunText(op, injection)),
          program_(kind, datalogger.atStart),
          injection_(injection),
          dataloggerBytes_(datalogger.atOperation),
          boxes_(program_.dialogs, [this](const std::string& text, int style, int answer) {
              return onBox(text, style, answer);
          }) {
        steps_ = op.beside;
        steps_.push_back(op.first);
        steps_.insert(steps_.end(), op.then.begin(), op.then.end());
        besideSteps_ = op.beside.size();
        program_.clock.onEachDoEvents([this] { onDoEvents(); });
        program_.dialogs.onAnyModal([this](platform::Form& w) { answerModal(w); });
        platform::setDialogs(&boxes_);
        program_.fileDialogs.answerEvery([](const platform::FileDialogRequest& request) {
            return request.kind == platform::FileDialogKind::Open ? kFileToSend : kFileToSave;
        });
        WriteFileToSend();
        drive();
        judge();
    }
    ~OperationRun() {
        program_.clock.onEachDoEvents({});
        platform::setDialogs(&program_.dialogs);
    }

    Outcome outcome;

  private:
    bool undisturbed() const { return !injection_.has_value(); }

    void drive() {
        start_ = program_.clock.monotonic();
        eventsMark_ = program_.modem.transcript().events().size();
        faultsMark_ = program_.modem.protocolFaults().size();
        straysMark_ = StrayCommands().size();
        modalsMark_ = program_.dialogs.modals().size();
        boxesMark_ = program_.dialogs.boxes().size();
        try {
            pressSteps();
            noting_ = false;
            settle(true);
            judgeUsersClose();
            for (const platform::Form* w : WindowsInReach({}))
                if (w->formName() != "frmMain") outcome.leftOpen.push_back(w->formName());
            if (undisturbed()) outcome.inReachAfter = ActionsInReach(modal_);
            closing_ = true;
            // Twice: what the first closes may show another window on its way (a result, a held action's).
            for (int pass = 0; pass < 2; ++pass) {
                closeWhatIsLeft();
                settle(false);
            }
        } catch (const platform::ProgramEnded&) {
            ended_ = true;
        } catch (const RunBoundReached&) {
            outcome.broken.push_back("still running " + std::to_string(static_cast<int>(kRunBound)) +
                                     " s after its start");
        }
        // The program's event loop ends with its main window.
        ended_ = ended_ || !frmMainLoaded();
    }

    // The presses of the operation beside and of the operation itself, each once its window is shown
    // modelessly (those of a modal window are pressed as it shows, see answerModal).
    void pressSteps() {
        while (pressed_ < steps_.size()) {
            if (pressed_ == besideSteps_) begin();
            if (!press(steps_[pressed_++])) return;
        }
    }

    // The operation itself starts once the one beside has come to rest with its window open.
    void begin() {
        if (besideSteps_ > 0) settle(false);
        if (dataloggerBytes_ != static_cast<long>(unit().logged.size()))
            unit().log(modemsim::sampleLog(dataloggerBytes_));
        counting_ = true;
        noting_ = true;
        start_ = program_.clock.monotonic();
    }

    // --- acting

    // Does what the user does; false when it was not in reach, a fault unless `unreachable` is null. A
    // handler's failure stops where the event loop called it, as the program's application object does, and
    // the run goes on.
    bool act(const UserAction& action, const char* unreachable) {
        bool reached = false;
        bool failed = true;
        guarded(action.text(), [&] {
            reached = Perform(action, modal_);
            failed = false;
        });
        if (!reached && !failed && unreachable) outcome.broken.push_back(action.text() + unreachable);
        return reached;
    }
    template <class Run>
    void guarded(const std::string& what, Run run) {
        try {
            run();
        } catch (const platform::ProgramEnded&) {
            throw;
        } catch (const std::exception& e) {
            outcome.broken.push_back(what + " failed: " + e.what());
        }
    }

    // One of the operations' own actions; the windows it opens are noted as shown after it.
    bool press(const UserAction& action) {
        shownBefore_.clear();
        for (const platform::Form* w : WindowsInReach({})) shownBefore_.insert(w->formName());
        TypeBefore(action);
        // A close of the main window ends what runs until the user stops it before the warning asks (the ping
        // test ends itself): once the user has cancelled that close, the rest of the operation may be gone.
        const bool reached = act(action, exitCancelled_ ? nullptr : " is not in reach");
        for (platform::Form* w : WindowsInReach(modal_))
            if (std::find(modal_.begin(), modal_.end(), w) == modal_.end()) noteWindow(*w);
        return reached;
    }

    // Lets the timers run what the operation left to them (a download ends on the receive tick); with
    // `ticking`, each tick while the operation is still at work is a moment where the user may act.
    void settle(bool ticking) {
        phase_ = "while the timers run on";
        guarded("a timer", [this, ticking] {
            const double until = program_.clock.monotonic() + kSettleSeconds;
            while (program_.clock.monotonic() < until || (ticking && followUpsLeft_ > 0) ||
                   (gDownloadActive && program_.clock.monotonic() < start_ + kRunBound)) {
                program_.clock.advance(kTickSeconds);
                watchDownload();
                followUp();
                if (ticking && counting_ && OperationAtWork()) meet(MomentKind::Tick);
            }
        });
    }

    // The user closes the windows the operations left open, and leaves direct command mode as F8 entered
    // it.
    void closeWhatIsLeft() {
        for (platform::Form* w : WindowsInReach(modal_)) {
            // A window that belongs to one closed before it has gone with it.
            if (w->formName() == "frmMain" || !w->isLoaded() || !w->isVisible()) continue;
            phase_ = "while the run closes " + w->formName() + ", which the operation left open";
            leave(*w);
        }
        if (gDiagCommandMode && frmMainLoaded()) {
            phase_ = "while the run leaves direct command mode";
            act({ActionClass::Key, "frmMain", "F8"}, " is not in reach");
        }
    }

    void answerModal(platform::Form& w) {
        modal_.push_back(&w);
        struct Pop {
            ModalStack& stack;
            ~Pop() { stack.pop_back(); }
        } pop{modal_};
        noteWindow(w, true);
        if (answer_ && answer_->window == w.formName()) {
            exitCancelled_ = act(*std::exchange(answer_, std::nullopt), " is not in reach");
            cancelledAt_ = captions_.count();
            // A register dialog already open is only brought forward.
            dialogWasUp_ = frmConfigLoaded() && frmConfig().isVisible();
        } else if (pressed_ < steps_.size() && steps_[pressed_].window == w.formName())
            press(steps_[pressed_++]);
        if (!w.isLoaded() || !w.isVisible()) return;
        leave(w);
        if (w.isLoaded() && w.isVisible()) {
            outcome.broken.push_back("modal window " + w.formName() + " cannot be closed");
            w.Unload(platform::vbFormCode);
        }
    }

    void leave(const platform::Form& w) { act(wayOut(w), " is not in reach"); }
    static UserAction wayOut(const platform::Form& w) {
        for (const auto* table : {&kAnswers, &kLeftBy})
            if (const auto button = table->find(w.formName()); button != table->end())
                return {ActionClass::Button, w.formName(), button->second};
        return {ActionClass::Close, w.formName(), ""};
    }

    // What a user does with an operation that runs until stopped: its stop button, else its window's Close
    // box.
    void giveUp() {
        phase_ = "while the user stops what still runs";
        for (platform::Form* w : WindowsInReach(modal_)) {
            if (w->formName() == "frmMain" || !w->isLoaded() || !w->isVisible()) continue;
            const std::vector<UserAction> buttons = ButtonsOf(*w);
            const auto stop = std::find_if(buttons.begin(), buttons.end(), [](const UserAction& b) {
                return kStopButtons.count(b.name) != 0;
            });
            if (stop != buttons.end()) {
                act(*stop, " is not in reach");
                continue;
            }
            // A window whose way out is off while its own exchange runs (the release window during its
            // Send) is not what runs on: that exchange ends at its own deadlines, which the run bound checks.
            const std::vector<UserAction> reachable = ActionsInReach(modal_);
            if (std::find(reachable.begin(), reachable.end(), wayOut(*w)) != reachable.end()) leave(*w);
        }
    }

    // A window counts as new when it was not up before the action, or, shown modally, when it is shown (the
    // release window waits modally for the burn-wire message).
    void noteWindow(platform::Form& w, bool showingModally = false) {
        if (!undisturbed() || !noting_ || (shownBefore_.count(w.formName()) != 0 && !showingModally)) return;
        const size_t presses = pressed_ - besideSteps_ - 1;
        for (const WindowSeen& seen : outcome.windows)
            if (seen.window == w.formName() && seen.afterPresses == presses) return;
        outcome.windows.push_back({presses, w.formName(), ButtonsOf(w)});
    }

    // --- the moments: counted, and the chosen one acted at

    // A moment of the operation: noted with what is in reach, and the injection done at the chosen one.
    void meet(MomentKind kind, const std::string& after = "") {
        std::vector<WaitSeen>& seen = moments(kind);
        seen.push_back({program_.clock.monotonic(), after.empty() ? lastHostLine() : after, phase_,
                        undisturbed() ? ActionsInReach(modal_) : std::vector<UserAction>{}});
        if (!chosen(kind)) return;
        answer_ = injection_->answer;
        TypeBefore(injection_->action);
        if (act(injection_->action, " is not in reach at this moment") && Leaves(injection_->action))
            usersClose_ = injection_->action;
        if (!injection_->then) return;
        followUpsLeft_ = 1 + Injection::kFollowUpTicks;
        followUp();
    }

    // The injection's follow-up, once more. Out of reach (a menu still off) it is no fault: the user tries
    // again at the next tick.
    void followUp() {
        if (followUpsLeft_ == 0 || followingUp_ || closing_) return;
        --followUpsLeft_;
        const platform::ScopedFlag following(followingUp_);
        const UserAction& then = *injection_->then;
        TypeBefore(then);
        act(then, nullptr);
    }
    bool chosen(MomentKind kind) {
        if (!injection_ || injected_ || injection_->where != kind ||
            injection_->index != moments(kind).size())
            return false;
        injected_ = true;
        return true;
    }
    std::vector<WaitSeen>& moments(MomentKind kind) { return MomentsIn(outcome, kind); }

    // Inside every doEvents: counts the waits, acts at the chosen moment, stops what runs on, bounds the run.
    // One outside any wait is a pass of the operation's own that lets events run between its waits: a tick.
    void onDoEvents() {
        if (!counting_) return;
        if (!AnyWaitRunning()) {
            inWait_ = false;
            followUp();
            meet(MomentKind::Tick);
            return;
        }
        watchDownload();
        const auto& events = program_.modem.transcript().events();
        const size_t hostEventsBefore = hostEvents_;
        for (; eventsCounted_ < events.size(); ++eventsCounted_)
            if (IsHostEvent(events[eventsCounted_])) ++hostEvents_;
        const double elapsed = program_.clock.monotonic() - start_;
        if (elapsed > kRunBound) throw RunBoundReached{};
        if (elapsed > kGiveUpAfter && !gaveUp_) {
            gaveUp_ = true;
            giveUp();
        }
        // A wait is new when none ran at the last call, or the program has sent something since.
        if (!inWait_ || hostEvents_ != hostEventsBefore) {
            inWait_ = true;
            meet(MomentKind::Wait);
        }
    }

    // "ATO" while a download streams in would put the modem on line beneath it: whoever sent it, the modem
    // was the download's. GoOnline waits for the reply, so the line is seen here before the download ends.
    // Called in every wait and at every tick of the timers.
    void watchDownload() {
        downloadSeen_ = downloadSeen_ || gDownloadActive;
        if (gDownloadActive && !atoUnderDownload_ && lastHostLine() == "ATO") {
            atoUnderDownload_ = true;
            outcome.broken.emplace_back("\"ATO\" went out while the download ran");
        }
    }

    // A message box: the user may read it a while, the timers running meanwhile as in the box's own event
    // loop, and give either of its answers.
    int onBox(const std::string& text, int style, int answer) {
        if (!counting_) return answer;
        outcome.boxes.push_back({program_.clock.monotonic(), "box \"" + OneLine(text) + "\"", phase_,
                                 undisturbed() ? BoxAnswers(style) : std::vector<UserAction>{}});
        if (!chosen(MomentKind::Box)) return answer;
        const double read = injection_->longRead ? Injection::kLongReadSeconds : kBoxReadSeconds;
        guarded("a timer while a box is up", [this, read] { program_.clock.advance(read); });
        return BoxAnswerCode(injection_->action);
    }

    std::string lastHostLine() const {
        const auto& events = program_.modem.transcript().events();
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (IsHostEvent(*e) && !e->text.empty()) return e->text;
        return "";
    }

    // --- judging the end

    void judge() {
        const auto& faults = program_.modem.protocolFaults();
        for (size_t i = faultsMark_; i < faults.size(); ++i)
            outcome.broken.push_back("the modem received " + describe(faults[i]));
        // Every command line goes out from an exchange, a holder's step or the run's own steps.
        const auto& strays = StrayCommands();
        for (size_t i = straysMark_; i < strays.size(); ++i)
            outcome.broken.push_back("\"" + strays[i] + "\" went out with nobody speaking for it");
        outcome.shown = shownSinceStart();
        outcome.transcript = transcriptSinceStart();
        judgeHeldForTheUser();
        if (ended_) {
            judgeEnd();
            return;
        }
        judgeUsable();
        judgeLeftBehind();
        judgeDownload();
    }

    // What the user's close at the chosen moment was for must have come about once the operation has
    // settled, before the run closes what is left: a close held while the modem was busy and then lost
    // would otherwise be done by the run's own.
    void judgeUsersClose() {
        if (!usersClose_ || usersClose_->window == "frmMain") return;
        for (const platform::Form* w : WindowsInReach({}))
            if (w->formName() == usersClose_->window)
                outcome.broken.push_back("the user's " + usersClose_->text() + " never closed the window");
    }

    // A held close of the main window ends the program in the end; a Cancel in its exit warning opens the
    // predeployment register dialog, once the modem is free.
    void judgeHeldForTheUser() {
        if (usersClose_ && usersClose_->window == "frmMain" && !exitCancelled_ && !ended_)
            outcome.broken.emplace_back("the user's close of the main window never ended the program");
        if (exitCancelled_ && !dialogWasUp_ && !captions_.shownSince(cancelledAt_, kPredeploymentDialog))
            outcome.broken.emplace_back("the register dialog the exit warning's Cancel opens never opened");
    }

    // Only the user ends the program, and then through its normal close: the registers restored, the settings
    // file written, the port closed last. Whatever ends it otherwise (the lost local modem) is a fault.
    void judgeEnd() {
        const auto& modals = program_.dialogs.modals();
        const bool lost = std::find(modals.begin() + static_cast<long>(modalsMark_), modals.end(),
                                    "frmNoLocal") != modals.end() ||
                          frmNoLocalLoaded();
        const auto& events = program_.modem.transcript().events();
        const bool inOrder = !events.empty() && events.back().kind == TranscriptEvent::Kind::PortClose &&
                             program_.configFileWritten();
        if (lost)
            outcome.broken.push_back("the program ended: Lost Local Communication");
        else if (!inOrder)
            outcome.broken.push_back("the program ended without its normal close");
    }

    // Back on line, with nothing left half-written in the modem, and the menus and settings controls as the
    // state table's on-line row has them.
    void judgeUsable() {
        const std::string unsaved = UnsavedRegisters(program_.modem);
        if (!unsaved.empty()) outcome.broken.push_back("register writes left unstored: " + unsaved);
        if (!gOnLine) {
            outcome.broken.emplace_back("the link is not back on line");
            return;
        }
        FrmMain& m = frmMain();
        for (const MenuStateRow& row : MenuStateTable()) {
            if (row.mode != MenuMode::OnLine) continue;
            for (const auto& [item, enabled] : row.items)
                if ((m.*item)->isEnabled() != enabled)
                    outcome.broken.push_back("on line, menu " + (m.*item)->objectName().toStdString() +
                                             (enabled ? " is off" : " is on"));
            for (const auto& [group, enabled] : row.controls)
                for (QWidget* control : ControlsOf(m, group))
                    if (control->isEnabled() != enabled)
                        outcome.broken.push_back("on line, a settings control is " +
                                                 std::string(enabled ? "off" : "on"));
        }
    }

    // What the user's closes and the ends of the exchanges must have settled once everything has run: a
    // window the user closed still shown (its close held and never carried out), a hold of the modem never
    // given back, an action or close held and never carried out.
    void judgeLeftBehind() {
        for (const platform::Form* w : WindowsInReach({}))
            if (w->formName() != "frmMain")
                outcome.broken.push_back("window " + w->formName() + " still shown after the user closed it");
        if (ModemHoldOn()) outcome.broken.push_back("a hold of the modem was never given back");
        if (HeldActionsPending()) outcome.broken.push_back("a held action or close was never carried out");
    }

    // A download runs to its end unless the user aborts it: the unit and the line are healthy. The program's
    // word that it is complete must hold: the file has the unit's datalogger byte for byte.
    void judgeDownload() {
        if (!downloadSeen_) return;
        if (!boxShown(kDownloadComplete)) {
            if (!boxShown(kDownloadAborted))
                outcome.broken.emplace_back("the download ended neither complete nor aborted");
            return;
        }
        QFile file(kFileToSave);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().toStdString() != unit().logged)
            outcome.broken.emplace_back(
                "the download said it was complete, but its file does not hold the "
                "datalogger byte for byte");
    }
    // A box whose text starts so was shown since the operation's start.
    bool boxShown(const std::string& start) const {
        const auto& boxes = program_.dialogs.boxes();
        return std::any_of(
            boxes.begin() + static_cast<long>(boxesMark_), boxes.end(),
            [&start](const testing_support::ShownBox& b) { return b.text.rfind(start, 0) == 0; });
    }

    modemsim::RemoteUnit& unit() { return program_.modem.remote(kRemoteUnit); }

    std::string shownSinceStart() const {
        std::string text;
        const auto& modals = program_.dialogs.modals();
        for (size_t i = modalsMark_; i < modals.size(); ++i) text += "  window " + modals[i] + "\n";
        const auto& boxes = program_.dialogs.boxes();
        for (size_t i = boxesMark_; i < boxes.size(); ++i)
            text += "  box \"" + OneLine(boxes[i].text) + "\"\n";
        return text;
    }

    std::string transcriptSinceStart() const {
        std::istringstream all(program_.modem.transcript().toText());
        std::string line;
        std::string text;
        for (size_t i = 0; std::getline(all, line); ++i)
            if (i >= eventsMark_) text += line + "\n";
        return text;
    }

    WatchedRun watched_;
    ShownCaptions captions_;
    ProgramRun program_;
    const std::optional<Injection>& injection_;
    long dataloggerBytes_;
    BoxMoments boxes_;
    std::vector<UserAction> steps_;  // the operation beside's presses, then the operation's own
    size_t besideSteps_ = 0;
    ModalStack modal_;
    std::string phase_;
    size_t pressed_ = 0;
    bool counting_ = false;  // the operation itself has started: its moments count
    bool noting_ = false;
    std::set<std::string> shownBefore_;
    double start_ = 0;
    size_t eventsMark_ = 0;
    size_t faultsMark_ = 0;
    size_t straysMark_ = 0;
    size_t modalsMark_ = 0;
    size_t boxesMark_ = 0;
    bool inWait_ = false;
    size_t eventsCounted_ = 0;
    size_t hostEvents_ = 0;
    bool gaveUp_ = false;
    bool injected_ = false;
    std::optional<UserAction> answer_;      // the injection's, until its window shows
    bool exitCancelled_ = false;            // the injection answered the exit warning with Cancel
    size_t cancelledAt_ = 0;                // the windows shown until then
    bool dialogWasUp_ = false;              // the register dialog was open when the user cancelled
    std::optional<UserAction> usersClose_;  // the injection, when it was a close the user reached
    bool downloadSeen_ = false;
    bool atoUnderDownload_ = false;
    size_t followUpsLeft_ = 0;
    bool followingUp_ = false;
    bool closing_ = false;  // the run closes what the operations left open
    bool ended_ = false;
};

}  // namespace

std::string Operation::text() const {
    std::string t;
    if (!beside.empty()) {
        t = "beside";
        for (const UserAction& a : beside) t.append(" ").append(a.text());
        t += ": ";
    }
    t += first.text();
    for (const UserAction& a : then) t.append(" > ").append(a.text());
    return t;
}

std::string Injection::text() const {
    std::string t = action.text();
    if (longRead) t += " after reading the box " + std::to_string(static_cast<int>(kLongReadSeconds)) + " s";
    if (answer) t += ", answered with " + answer->text();
    if (then) t += ", then " + then->text() + " at once and at the next ticks";
    return t;
}

const std::vector<WaitSeen>& MomentsOf(const Outcome& outcome, MomentKind kind) {
    return MomentsIn(outcome, kind);
}

const char* MomentName(MomentKind kind) {
    switch (kind) {
        case MomentKind::Tick:
            return "tick";
        case MomentKind::Box:
            return "box";
        case MomentKind::Wait:
            break;
    }
    return "wait";
}

ProgramRun::ProgramRun(modemsim::UnitType kind, long dataloggerBytes) {
    useRemote(kRemoteUnit, kind).log(modemsim::sampleLog(dataloggerBytes));
    start();
}

Outcome RunOperation(modemsim::UnitType kind, const Operation& op, const std::optional<Injection>& injection,
                     const Datalogger& datalogger) {
    return OperationRun(kind, op, injection, datalogger).outcome;
}

bool AnsweredOneWay(const std::string& window) {
    return kAnswers.count(window) != 0;
}

}  // namespace shell_testing

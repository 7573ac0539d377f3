#pragma once
// A user's session with a window in Qt's own modal run. Each step runs from that run's event loop, and the
// next only once control has gone back to the loop, so a step that ends the run early (a window hidden on
// the way) leaves the later steps unrun. The last step is the user's close; the program ending there (the
// test ender's ProgramEnded) stands for the process exiting, and the session then ends the run itself.
// Nothing a step throws passes through Qt's loop.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/form.h"

namespace testing_support {

struct ModalStep {
    std::string name;
    std::function<void()> act;
};

class ModalSession {
  public:
    // Starts once the window named `formName` is the active modal window.
    ModalSession(std::string formName, std::vector<ModalStep> steps);
    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;

    bool programEnded() const { return programEnded_; }
    // What went wrong: a step found the window no longer up and modal, steps were never run from its modal
    // run, or it stayed after the close. Empty when the session went as the user meant it.
    std::vector<std::string> lapses() const;

  private:
    void schedule();
    void next();
    platform::Form* modalForm() const;
    void run(platform::Form& form, const ModalStep& step);
    void lapse(const std::string& what);
    static void endRunOf(QWidget& window);

    std::string name_;
    std::vector<ModalStep> steps_;
    size_t stepsRun_ = 0;
    int waits_ = 0;
    bool programEnded_ = false;
    bool done_ = false;
    std::vector<std::string> lapses_;
    QObject context_;  // the pending step's timer goes with the session
};

// The window the test names runs in Qt's own modal run; message boxes, and any other window shown modally,
// go to the scripted double as elsewhere (a window it does not expect fails the test instead of waiting for
// a user who never comes).
class RealModalDialogs : public platform::Dialogs {
  public:
    explicit RealModalDialogs(platform::Dialogs& scripted) : scripted_(scripted) {}
    void runForReal(std::string formName) { real_ = std::move(formName); }

    int messageBox(const platform::ShownText& text, int style, const std::string& title) override {
        return scripted_.messageBox(text, style, title);
    }
    void runModal(platform::Form& form) override;
    // How many times the window named for real was run.
    int realRuns() const { return realRuns_; }

  private:
    platform::Dialogs& scripted_;
    std::string real_;
    int realRuns_ = 0;
};

}  // namespace testing_support

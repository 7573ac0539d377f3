/*
 * Drives one named modal window's run from timers, each tick running one step on it while it is
 * the active modal widget. Every departure from the script is recorded as a lapse, and a window
 * left up is hidden so its modal run returns. RealModalDialogs runs one form through Qt's real
 * modal loop and passes every other form to the scripted dialogs.
 */
#include "modal_session.h"

#include <QApplication>
#include <QTimer>
#include <exception>

#include "platform/program_end.h"
#include "platform/qt_dialogs.h"

namespace testing_support {
namespace {

constexpr int kPauseMs = 2;
// How long the first step waits for the window to come up: a second.
constexpr int kMaxWaits = 500;

}  // namespace

ModalSession::ModalSession(std::string formName, std::vector<ModalStep> steps)
    : name_(std::move(formName)), steps_(std::move(steps)) {
    schedule();
}

std::vector<std::string> ModalSession::lapses() const {
    std::vector<std::string> all = lapses_;
    // Lists each step never reached, e.g. with three steps and one run, the second and third.
    if (stepsRun_ < steps_.size()) {
        std::string unrun = name_ + ": never run from its modal run:";
        for (size_t i = stepsRun_; i < steps_.size(); ++i) unrun += " '" + steps_[i].name + "'";
        all.push_back(unrun);
    }
    return all;
}

void ModalSession::schedule() {
    // Tied to context_, so a pending tick is dropped if the session goes first.
    QTimer::singleShot(kPauseMs, &context_, [this] { next(); });
}

platform::Form* ModalSession::modalForm() const {
    auto* form = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
    return form && form->formName() == name_ && form->isVisible() && form->isShownModal() ? form : nullptr;
}

void ModalSession::next() {
    if (done_) return;
    platform::Form* form = modalForm();
    if (stepsRun_ == steps_.size()) {
        done_ = true;
        if (form) {
            lapse("still up and modal after '" + steps_.back().name + "'");
            endRunOf(*form);
        }
        return;
    }
    if (!form) {
        // Only the first step waits for the window to appear; a later step finding it gone is a
        // lapse at once.
        if (stepsRun_ == 0 && ++waits_ < kMaxWaits) return schedule();
        done_ = true;
        lapse(stepsRun_ == 0 ? "never the active modal window"
                             : "no longer up and modal after '" + steps_[stepsRun_ - 1].name + "'");
        if (QWidget* other = QApplication::activeModalWidget()) endRunOf(*other);
        return;
    }
    run(*form, steps_[stepsRun_]);
    ++stepsRun_;
    // A failed step has set done_ and hidden the window, so nothing more is scheduled.
    if (!done_) schedule();
}

void ModalSession::run(platform::Form& form, const ModalStep& step) {
    const bool last = stepsRun_ + 1 == steps_.size();
    try {
        step.act();
        return;
    } catch (const platform::ProgramEnded&) {
        // Ending the program in the last step is an expected end, not a lapse.
        if (!last) lapse("the program ended at '" + step.name + "'");
        programEnded_ = true;
    } catch (const std::exception& e) {
        lapse("'" + step.name + "' threw: " + e.what());
    }
    done_ = true;
    if (form.isVisible()) endRunOf(form);
}

void ModalSession::lapse(const std::string& what) {
    lapses_.push_back(name_ + ": " + what);
}

void ModalSession::endRunOf(QWidget& window) {
    // Hiding a dialog ends its modal run.
    window.hide();
}

void RealModalDialogs::runModal(platform::Form& form) {
    // Only the form named real_ is counted in realRuns_.
    if (form.formName() != real_) return scripted_.runModal(form);
    ++realRuns_;
    platform::QtDialogs().runModal(form);
}

}  // namespace testing_support

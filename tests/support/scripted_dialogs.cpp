/*
 * Answers message boxes and modal windows from queues the test fills. Every box and every modal
 * window name is recorded before it is answered, so the test can check them afterwards.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

int ScriptedDialogs::messageBox(const platform::ShownText& text, int style, const std::string& title) {
    boxes_.push_back({text.utf8(), style, title});
    if (!boxAnswers_.empty()) {
        const int answer = boxAnswers_.front();
        boxAnswers_.pop_front();
        return answer;
    }
    // With nothing queued, a Yes/No box gets Yes and every other style gets OK.
    return platform::msgButtons(style) == platform::MsgButtons::YesNo ? platform::vbYes : platform::vbOK;
}

void ScriptedDialogs::expectModal(const std::string& formName, ModalScript script) {
    modalScripts_.emplace_back(formName, std::move(script));
}

void ScriptedDialogs::onEveryModal(const std::string& formName, ModalScript script) {
    standing_.emplace_back(formName, std::move(script));
}

void ScriptedDialogs::runModal(platform::Form& form) {
    modals_.push_back(form.formName());
    ModalScript script;
    // A one-off script is used only when it is at the front of the queue and names this window.
    // Otherwise the standing scripts are searched, and the last match wins. After that comes the
    // catch-all.
    if (!modalScripts_.empty() && modalScripts_.front().first == form.formName()) {
        script = std::move(modalScripts_.front().second);
        modalScripts_.pop_front();
    } else {
        for (auto& [name, s] : standing_)
            if (name == form.formName()) script = s;
    }
    if (!script) script = anyModal_;
    if (!script) {
        ADD_FAILURE() << "unexpected modal window " << form.formName();
        // The window is unloaded without running any script, so the caller goes on as if it had
        // been closed.
        form.Unload(platform::vbFormCode);
        return;
    }
    form.show();
    script(form);
    if (form.isLoaded() && form.isVisible())
        ADD_FAILURE() << "the script left modal window " << form.formName() << " open";
}

std::vector<std::string> ScriptedDialogs::boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_) texts.push_back(b.text);
    return texts;
}

void ScriptedDialogs::verifyAllUsed() const {
    EXPECT_TRUE(boxAnswers_.empty()) << boxAnswers_.size() << " box answers unused";
    // Each unconsumed modal script is reported by its window name.
    for (const auto& [name, s] : modalScripts_)
        ADD_FAILURE() << "expected modal window " << name << " never shown";
}

}  // namespace testing_support

/*
 * Hands each file dialog to the next queued script, or to the standing one when the queue is
 * empty, and keeps every request for later checks.
 */
#include "scripted_file_dialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

std::optional<std::string> ScriptedFileDialogs::showFileDialog(const platform::FileDialogRequest& request) {
    shown_.push_back(request);
    // Queued answers take precedence; answerEvery applies only once the queue is empty.
    if (scripts_.empty() && every_) return every_(request);
    if (scripts_.empty()) {
        ADD_FAILURE() << "unexpected file dialog \"" << request.title << "\"";
        return std::nullopt;
    }
    // Taken off the queue before it runs, so a dialog the script itself opens gets the next
    // answer.
    const Script script = std::move(scripts_.front());
    scripts_.pop_front();
    return script(request);
}

void ScriptedFileDialogs::choose(std::string path) {
    answer([path = std::move(path)](const platform::FileDialogRequest&) { return path; });
}

void ScriptedFileDialogs::cancel() {
    answer([](const platform::FileDialogRequest&) { return std::nullopt; });
}

void ScriptedFileDialogs::verifyAllUsed() const {
    EXPECT_TRUE(scripts_.empty()) << scripts_.size() << " file dialog answers unused";
}

}  // namespace testing_support

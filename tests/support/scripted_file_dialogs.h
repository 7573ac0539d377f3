#pragma once
// File dialogs answered by the test's script, in order, without a nested event loop. A dialog the script
// did not expect fails the test and is cancelled.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialog.h"

namespace testing_support {

class ScriptedFileDialogs : public platform::FileDialogs {
  public:
    // Runs while the dialog is up (timer ticks, a close of a window...) and gives its answer.
    using Script = std::function<std::optional<std::string>(const platform::FileDialogRequest&)>;

    std::optional<std::string> showFileDialog(const platform::FileDialogRequest& request) override;

    // The next dialog returns `path` (as the user chose it).
    void choose(std::string path);
    // The next dialog is cancelled.
    void cancel();
    // The next dialog runs `script`.
    void answer(Script script) { scripts_.push_back(std::move(script)); }
    // A dialog with nothing queued for it runs `script` instead of failing the test.
    void answerEvery(Script script) { every_ = std::move(script); }

    const std::vector<platform::FileDialogRequest>& shown() const { return shown_; }
    // Fails the test when a queued answer was left unused.
    void verifyAllUsed() const;

  private:
    std::deque<Script> scripts_;
    Script every_;
    std::vector<platform::FileDialogRequest> shown_;
};

}  // namespace testing_support

#pragma once
// Message boxes and modal windows answered by the test's script, without a nested event loop.
// A window the script did not expect fails the test, unless the test gave a default (onAnyModal).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/form.h"

namespace testing_support {

// A box as it was shown; its text is the characters shown, in UTF-8 (a text of ASCII bytes reads as it was
// given, a path as the file system names it).
struct ShownBox {
    std::string text;
    int style;
    std::string title;
};

class ScriptedDialogs : public platform::Dialogs {
  public:
    using ModalScript = std::function<void(platform::Form&)>;

    int messageBox(const platform::ShownText& text, int style, const std::string& title) override;
    void runModal(platform::Form& form) override;

    // The next box is answered with `button`; boxes with no answer queued get OK (or Yes).
    void answerBox(int button) { boxAnswers_.push_back(button); }
    // The next modal showing of the window named `formName` runs `script`, which must close it.
    void expectModal(const std::string& formName, ModalScript script);
    // A window shown modally whenever the script has no entry for it runs `script` (e.g. frmNoLocal).
    void onEveryModal(const std::string& formName, ModalScript script);
    // Any modal window that neither of the above names runs `script` instead of failing the test.
    void onAnyModal(ModalScript script) { anyModal_ = std::move(script); }

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<std::string>& modals() const { return modals_; }
    std::vector<std::string> boxTexts() const;
    // Fails the test when a queued answer or modal script was left unused.
    void verifyAllUsed() const;

  private:
    std::deque<int> boxAnswers_;
    std::deque<std::pair<std::string, ModalScript>> modalScripts_;
    std::vector<std::pair<std::string, ModalScript>> standing_;
    ModalScript anyModal_;
    std::vector<ShownBox> boxes_;
    std::vector<std::string> modals_;
};

}  // namespace testing_support

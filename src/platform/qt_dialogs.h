#pragma once
// Message boxes and modal windows shown to the user.
#include <QMessageBox>
#include <string>

#include "platform/dialogs.h"

namespace platform {

class QtDialogs : public Dialogs {
  public:
    int messageBox(const std::string& text, int style, const std::string& title) override;
    void runModal(Form& form) override;
};

// The box a style asks for: icon, buttons, title and the text with its CR LF (or lone CR) as line breaks.
void setUpMessageBox(QMessageBox& box, const std::string& text, int style, const std::string& title);
// The answer a box gives for the button that closed it (none: its Esc meaning).
int boxResult(QMessageBox::StandardButton pressed, int style);

}  // namespace platform

#pragma once
// Message boxes and modal windows shown to the user.
#include <QMessageBox>
#include <string>

#include "platform/dialogs.h"

namespace platform {

class QtDialogs : public Dialogs {
  public:
    int messageBox(const ShownText& text, int style, const std::string& title) override;
    void runModal(Form& form) override;
};

// The box a style asks for: icon, buttons, title and the text with its CR LF (or lone CR) as line breaks.
void setUpMessageBox(QMessageBox& box, const ShownText& text, int style, const std::string& title);
// A long line in a box is broken wherever the line-breaking rules allow, inside a file's path too (after
// a hyphen, a slash): a line that is an absolute path is kept whole, the text's column at least as wide as
// it with its last glyph (up to the widest box Qt allows on the screen). The other lines wrap as before, at
// the same width when no path is wider. Call it after the text and the icon are set (a new icon lays the box
// out afresh).
void KeepPathLinesWhole(QMessageBox& box);
// The answer a box gives for the button that closed it (none: its Esc meaning).
int boxResult(QMessageBox::StandardButton pressed, int style);

}  // namespace platform

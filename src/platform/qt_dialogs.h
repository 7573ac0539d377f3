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
// Sets a box's text. A long line is broken wherever the line-breaking rules allow (after a hyphen, a slash):
// a line that is one of the text's paths shows by the rule of paths (PathLines), whole where the box can be
// that wide on the screen, else broken only after a "/", with the text's column as wide as its widest line
// and its last glyph. The other lines wrap as before, at the same width when no path is wider. Call it after
// the icon is set (a new icon lays the box out afresh).
void setBoxText(QMessageBox& box, const ShownText& text);
// The widest Qt shows a message box on a screen `screenWidth` pixels wide, whatever its text asks for: a
// text wider than that is broken anywhere, inside a path too.
int WidestBoxQtShows(int screenWidth);
// The answer a box gives for the button that closed it (none: its Esc meaning).
int boxResult(QMessageBox::StandardButton pressed, int style);

}  // namespace platform

#pragma once
// Message boxes and modal windows. The program calls MsgBox and Form::ShowModal; the installed Dialogs
// decides how they are answered: a real user in the program, a script in the tests.
#include <string>

#include "platform/shown_text.h"

namespace platform {

class Form;

// Message-box styles the program uses (icon + buttons; 4096 makes it system-modal).
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbSystemModal = 4096,
};

// The pressed button.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Title shown by boxes that are given none.
inline constexpr const char* kProgramTitle = "KestrovinPC";

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Shows a box; CR LF or CR in the text are line breaks. Returns the pressed button.
    virtual int messageBox(const ShownText& text, int style, const std::string& title) = 0;
    // Runs a loaded, visible form modally; returns when it has been hidden or unloaded.
    virtual void runModal(Form& form) = 0;
};

Dialogs& dialogs();
void setDialogs(Dialogs* d);

// A message box; an empty title shows the program's title.
int MsgBox(const ShownText& text, int style = vbOKOnly, const std::string& title = "");
// A box's text naming a file: its path, absolute or relative as the file dialog gives it, on a line of its
// own between the text before and the text after it (none: the path ends the text). The box shows the path
// as the file system names it, by the rule of paths: whole on one line where the screen holds the box that
// wide, else broken only after a "/".
ShownText TextWithPath(const std::string& before, const std::string& path, const std::string& after = "");

// Which buttons a style offers, and the icon it shows.
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Question, Warning, Information };
MsgButtons msgButtons(int style);
MsgIcon msgIcon(int style);

}  // namespace platform

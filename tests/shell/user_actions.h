#pragma once
// What a user can do in the running program at this moment: choose an enabled menu item of the main window,
// click an enabled button of a window in reach, use a window's Close box, press F8 or type a command and
// Return into the input line of the main window, or answer a message box. Each action has a name, so a
// later run of the same program finds the same action again.
//
// In reach: while a window is shown modally only the innermost one is (its owner says which, innermost
// last); otherwise every shown window. A message box, shown modally above everything, is answered by whoever
// shows it (Perform does not reach it). The actions run their handlers as Qt's signals and the main window's
// key filter do, without the widgets' own click, trigger, key and close frames: the test's end of the
// program must not unwind through them.
#include <string>
#include <vector>

namespace platform {
class Form;
}

namespace shell_testing {

enum class ActionClass { MenuItem, Button, Close, Key, BoxAnswer };

struct UserAction {
    ActionClass kind = ActionClass::MenuItem;
    std::string window;  // its form name
    // The menu item's or button's name within the window; "" for the Close box; the key ("F8") or the typed
    // line ("ATS4?" and Return); the box's answer ("Cancel").
    std::string name;

    // "menu mnuAccCommRange", "button frmConfig/Set", "close frmMain", "key F8", "box answer Cancel"
    std::string text() const;
    bool operator==(const UserAction& other) const {
        return kind == other.kind && window == other.window && name == other.name;
    }
};

using ModalStack = std::vector<platform::Form*>;

// The shown windows in reach, ordered by name.
std::vector<platform::Form*> WindowsInReach(const ModalStack& modal);
std::vector<UserAction> ActionsInReach(const ModalStack& modal);
// The answers a message box of this style offers.
std::vector<UserAction> BoxAnswers(int style);
// The platform's button code of one of them.
int BoxAnswerCode(const UserAction& answer);
// The enabled buttons of one shown window, by name.
std::vector<UserAction> ButtonsOf(platform::Form& window);
// Does it; false when it is not in reach now.
bool Perform(const UserAction& action, const ModalStack& modal);
// The Close box, as it acts on our windows (platform::Form::closeEvent); false when the window has none now.
bool UseCloseBox(platform::Form& window);

}  // namespace shell_testing

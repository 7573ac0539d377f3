#pragma once
// What a user can do in the running program at this moment: choose an enabled menu item of the main window,
// click an enabled button of a window in reach, or use a window's Close box. Each action has a name, so a
// later run of the same program finds the same action again.
//
// In reach: while a window is shown modally only the innermost one is (its owner says which, innermost
// last); otherwise every shown window. The actions run their handlers as Qt's signals do, without the
// widgets' own click, trigger and close frames: the test's end of the program must not unwind through
// them.
#include <string>
#include <vector>

namespace platform {
class Form;
}

namespace shell_testing {

enum class ActionClass { MenuItem, Button, Close };

struct UserAction {
    ActionClass kind = ActionClass::MenuItem;
    std::string window;  // its form name
    std::string name;    // the menu item's or button's name within the window; "" for the Close box

    std::string text() const;  // "menu mnuAccCommRange", "button frmConfig/Set", "close frmMain"
    bool operator==(const UserAction& other) const {
        return kind == other.kind && window == other.window && name == other.name;
    }
};

using ModalStack = std::vector<platform::Form*>;

// The shown windows in reach, ordered by name.
std::vector<platform::Form*> WindowsInReach(const ModalStack& modal);
std::vector<UserAction> ActionsInReach(const ModalStack& modal);
// The enabled buttons of one shown window, by name.
std::vector<UserAction> ButtonsOf(platform::Form& window);
// Does it; false when it is not in reach now.
bool Perform(const UserAction& action, const ModalStack& modal);
// The Close box, as it acts on our windows (platform::Form::closeEvent); false when the window has none now.
bool UseCloseBox(platform::Form& window);

}  // namespace shell_testing

#include "user_actions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/dialogs.h"
#include "platform/form.h"
#include "shell/frm_main.h"

namespace shell_testing {
namespace {

// An enabled leaf item and the top-level menu it opens from, whose showing runs a handler of its own.
struct MenuItem {
    QAction* item;
    QMenu* top;
};

void collectItems(QMenu& menu, QMenu& top, std::vector<MenuItem>& items) {
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
        if (a->menu())
            collectItems(*a->menu(), top, items);
        else
            items.push_back({a, &top});
    }
}

std::vector<MenuItem> menuItemsOf(platform::Form& window) {
    std::vector<MenuItem> items;
    if (auto* bar = window.findChild<QMenuBar*>())
        for (QAction* top : bar->actions())
            if (top->isEnabled() && top->isVisible() && top->menu())
                collectItems(*top->menu(), *top->menu(), items);
    return items;
}

std::string captionOf(const QPushButton& button) {
    if (!button.objectName().isEmpty()) return button.objectName().toStdString();
    return button.text().remove(QLatin1Char('&')).trimmed().toStdString();
}

// Every shown, enabled button of the window with its name: the object name, else the caption, with "#2",
// "#3"... after the second and later buttons of one name (counted shown or not, so names stay put).
std::vector<std::pair<std::string, QPushButton*>> namedButtons(platform::Form& window) {
    std::vector<std::pair<std::string, QPushButton*>> named;
    std::map<std::string, int> seen;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        std::string name = captionOf(*b);
        if (name.empty()) name = "button";
        const int n = ++seen[name];
        if (n > 1) name.append("#").append(std::to_string(n));
        if (b->isVisibleTo(&window) && b->isEnabled()) named.emplace_back(name, b);
    }
    return named;
}

constexpr int kKeyF8 = 119;  // the key handler's code for F8
const char* const kF8 = "F8";
// A command a user types into the input line, with the Return that sends it in chat mode.
const char* const kTypedCommand = "ATS4?\r";

std::vector<UserAction> keysOf(platform::Form& window) {
    std::vector<UserAction> keys;
    if (window.formName() != "frmMain") return keys;
    // The main window takes F8 whichever of its controls has the focus.
    keys.push_back({ActionClass::Key, "frmMain", kF8});
    if (frmMain().txtInput->isEnabled() && frmMain().txtInput->isVisibleTo(&window))
        keys.push_back({ActionClass::Key, "frmMain", kTypedCommand});
    return keys;
}

// The keys reach the handlers the main window's key filters call: F8 its key handler, each typed character
// the input line's key handler and then, once the line holds it, its change handler and what the line does
// once it has taken the key.
void press(const std::string& key) {
    FrmMain& m = frmMain();
    if (key == kF8) {
        m.Form_KeyDown(kKeyF8, 0);
        return;
    }
    for (const char c : key) {
        int code = static_cast<unsigned char>(c);
        m.txtInput_KeyPress(code);
        if (code == 0) continue;
        {
            const QSignalBlocker quiet(m.txtInput);
            m.txtInput->moveCursor(QTextCursor::End);
            m.txtInput->insertPlainText(c == '\r' ? QStringLiteral("\n") : QString(QChar(c)));
        }
        m.txtInput_Change();
        m.txtInput_KeyTaken();
    }
}

bool inReach(const std::string& windowName, const ModalStack& modal, platform::Form*& window) {
    for (platform::Form* w : WindowsInReach(modal))
        if (w->formName() == windowName) window = w;
    return window != nullptr;
}

}  // namespace

std::string UserAction::text() const {
    switch (kind) {
        case ActionClass::MenuItem:
            return "menu " + name;
        case ActionClass::Button:
            return "button " + window + "/" + name;
        case ActionClass::Close:
            return "close " + window;
        case ActionClass::Key:
            return name == kF8 ? "key F8" : "keys " + name.substr(0, name.size() - 1) + " and Return";
        case ActionClass::BoxAnswer:
            return "box answer " + name;
    }
    return "?";
}

std::vector<platform::Form*> WindowsInReach(const ModalStack& modal) {
    std::vector<platform::Form*> windows;
    if (!modal.empty()) {
        if (modal.back()->isLoaded() && modal.back()->isVisible()) windows.push_back(modal.back());
        return windows;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<platform::Form*>(w);
        if (form && form->isLoaded() && form->isVisible()) windows.push_back(form);
    }
    std::sort(windows.begin(), windows.end(),
              [](const platform::Form* a, const platform::Form* b) { return a->formName() < b->formName(); });
    return windows;
}

std::vector<UserAction> ButtonsOf(platform::Form& window) {
    std::vector<UserAction> actions;
    for (const auto& [name, button] : namedButtons(window))
        actions.push_back({ActionClass::Button, window.formName(), name});
    return actions;
}

std::vector<UserAction> ActionsInReach(const ModalStack& modal) {
    std::vector<UserAction> actions;
    for (platform::Form* window : WindowsInReach(modal)) {
        for (const MenuItem& m : menuItemsOf(*window))
            actions.push_back(
                {ActionClass::MenuItem, window->formName(), m.item->objectName().toStdString()});
        const std::vector<UserAction> buttons = ButtonsOf(*window);
        actions.insert(actions.end(), buttons.begin(), buttons.end());
        if (window->closeBoxEnabled()) actions.push_back({ActionClass::Close, window->formName(), ""});
        const std::vector<UserAction> keys = keysOf(*window);
        actions.insert(actions.end(), keys.begin(), keys.end());
    }
    return actions;
}

std::vector<UserAction> BoxAnswers(int style) {
    switch (platform::msgButtons(style)) {
        case platform::MsgButtons::Ok:
            return {{ActionClass::BoxAnswer, "box", "OK"}};
        case platform::MsgButtons::OkCancel:
            return {{ActionClass::BoxAnswer, "box", "OK"}, {ActionClass::BoxAnswer, "box", "Cancel"}};
        case platform::MsgButtons::YesNo:
            return {{ActionClass::BoxAnswer, "box", "Yes"}, {ActionClass::BoxAnswer, "box", "No"}};
    }
    return {};
}

int BoxAnswerCode(const UserAction& answer) {
    static const std::map<std::string, int> codes = {{"OK", platform::vbOK},
                                                     {"Cancel", platform::vbCancel},
                                                     {"Yes", platform::vbYes},
                                                     {"No", platform::vbNo}};
    return codes.at(answer.name);
}

bool UseCloseBox(platform::Form& window) {
    if (!window.closeBoxEnabled()) return false;
    // A window already on its way out only hides, as closeEvent accepts the close then.
    if (window.isUnloading())
        window.hide();
    else
        window.Unload(platform::vbFormControlMenu);
    return true;
}

bool Perform(const UserAction& action, const ModalStack& modal) {
    platform::Form* window = nullptr;
    if (!inReach(action.window, modal, window)) return false;
    switch (action.kind) {
        case ActionClass::MenuItem:
            for (const MenuItem& m : menuItemsOf(*window)) {
                if (m.item->objectName().toStdString() != action.name) continue;
                emit m.top->aboutToShow();
                emit m.item->triggered(false);
                return true;
            }
            return false;
        case ActionClass::Button:
            for (const auto& [name, button] : namedButtons(*window)) {
                if (name != action.name) continue;
                emit button->clicked(false);
                return true;
            }
            return false;
        case ActionClass::Close:
            return UseCloseBox(*window);
        case ActionClass::Key: {
            const std::vector<UserAction> keys = keysOf(*window);
            if (std::find(keys.begin(), keys.end(), action) == keys.end()) return false;
            press(action.name);
            return true;
        }
        case ActionClass::BoxAnswer:
            return false;
    }
    return false;
}

}  // namespace shell_testing

#include "user_actions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/form.h"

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
    }
    return actions;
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
    }
    return false;
}

}  // namespace shell_testing

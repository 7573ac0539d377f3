#pragma once
// The one table of the main window's enabled rules: for each MenuMode (link/main_view.h), which menu
// items and which settings-panel controls it turns on or off. Items a state does not name keep what they
// had. The menu test reads this table.
#include <QAction>
#include <vector>

#include "link/main_view.h"

class FrmMain;
class QWidget;

// Groups of the settings panel's controls that switch together.
enum class ControlGroup {
    Operation,  // every up-down and SET button that sends to the modem (off while an operation waits)
    RemoteId,   // the remote-ID up-down and its SET, which contacts a unit again
    UpDowns,    // the up-downs and the remote-ID SET, while the start-up reads the modem
};

struct MenuItemState {
    QAction* FrmMain::*item;
    bool enabled;
};

struct MenuStateRow {
    MenuMode mode;
    std::vector<MenuItemState> items;
    std::vector<std::pair<ControlGroup, bool>> controls;
};

const std::vector<MenuStateRow>& MenuStateTable();
std::vector<QWidget*> ControlsOf(FrmMain& m, ControlGroup group);

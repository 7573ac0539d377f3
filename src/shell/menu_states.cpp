/*
 * Holds the main window's enabled rules as one static table keyed by MenuMode and applies them.
 * Each row lists menu actions, named as pointers to FrmMain members with an enabled flag, and
 * control groups that ControlsOf expands into widgets. ShowMenuState finds the row for a mode,
 * sets its items in order, then sets the widgets of each group. The remaining functions switch
 * paired menu items and keep gChatMode and gViewCommands in step with the checked marks.
 */
#include "shell/menu_states.h"

#include <algorithm>
#include <stdexcept>

#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace {

using M = FrmMain;

// The top-level menus, in the order the command-mode and on-line switches walk them.
std::vector<MenuItemState> mainMenus(bool enabled) {
    std::vector<MenuItemState> items;
    // Pointers to members need no window instance, so the table can be built on its own; they are
    // resolved against frmMain() only when a row is applied.
    for (QAction* FrmMain::*menu : {&M::mnuFile, &M::mnuPredeploy, &M::mnuAccousticComm, &M::MnuConfig,
                                    &M::mnuDatalogger, &M::mnuTransfer, &M::mnuDiag, &M::mnuHelp})
        items.push_back({menu, enabled});
    return items;
}

// The vector is taken by value, so the caller's list is left as it was and the extra item lands
// after the eight top-level menus.
std::vector<MenuItemState> plus(std::vector<MenuItemState> items, const MenuItemState& more) {
    items.push_back(more);
    return items;
}

// This is a linear search, and the first row with the mode wins. A MenuMode with no row throws
// logic_error instead of leaving the menus untouched.
const MenuStateRow& rowOf(MenuMode mode) {
    const auto& table = MenuStateTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.mode == mode; });
    if (row == table.end()) throw std::logic_error("a menu state without a row");
    return *row;
}

void checkOneOf(QAction& enable, QAction& disable, bool on) {
    enable.setChecked(on);
    disable.setChecked(!on);
}

}  // namespace

const std::vector<MenuStateRow>& MenuStateTable() {
    // Items in a row are applied in order, so a later entry overrides an earlier one. For example,
    // LocalOnly enables MnuConfig and then turns off its remote, range and speed items. Items a
    // row leaves out keep their state.
    static const std::vector<MenuStateRow> table{
        {MenuMode::Start, {{&M::mnuAccCommQTVSend, false}}, {}},
        {MenuMode::Locked, mainMenus(false), {}},
        {MenuMode::Starting, mainMenus(false), {{ControlGroup::UpDowns, false}}},
        // The break item is an operation control too: a break in the middle of an exchange garbles it.
        {MenuMode::CommandMode,
         plus(mainMenus(false), {&M::mnuAccCommQTVSend, false}),
         {{ControlGroup::Operation, false}}},
        {MenuMode::OnLine,
         plus(mainMenus(true), {&M::mnuAccCommQTVSend, true}),
         {{ControlGroup::Operation, true}}},
        {MenuMode::LocalOnly,
         {{&M::mnuFile, false},
          {&M::mnuPredeploy, true},
          {&M::mnuAccousticComm, false},
          {&M::MnuConfig, true},
          {&M::mnuConfigRemote, false},
          {&M::mnuConfigRange, false},
          {&M::mnuConfigSpeed, false},
          {&M::mnuDatalogger, false},
          {&M::mnuDiag, true},
          {&M::mnuDiagRemoteBatt, false},
          {&M::mnuTransfer, false},
          {&M::mnuHelp, true}},
         {{ControlGroup::RemoteId, true}}},
        {MenuMode::RemoteFound,
         {{&M::mnuFile, true},
          {&M::mnuPredeployBattery, true},
          {&M::mnuAccousticComm, true},
          {&M::mnuConfigRemote, true},
          {&M::mnuConfigRange, true},
          {&M::mnuConfigSpeed, true},
          {&M::mnuDatalogger, true},
          {&M::mnuDiag, true},
          {&M::mnuDiagRemoteBatt, true},
          {&M::mnuTransfer, true}},
         {}},
        {MenuMode::Demo, {{&M::mnuPredeploy, true}, {&M::mnuPredeployModem, false}}, {}},
        {MenuMode::ConfigurationClosed,
         {{&M::mnuPredeploy, true}, {&M::MnuConfig, true}, {&M::mnuDiag, true}},
         {{ControlGroup::RemoteId, true}}},
        {MenuMode::MainControls, mainMenus(true), {{ControlGroup::Operation, true}}},
        {MenuMode::Transfer, mainMenus(false), {{ControlGroup::Operation, false}}},
    };
    return table;
}

// UpDown1 and cmdRemoteSet belong to all three groups, so the last group applied in a row decides
// their state.
std::vector<QWidget*> ControlsOf(FrmMain& m, ControlGroup group) {
    switch (group) {
        case ControlGroup::Operation:
            return {m.UpDown1,    m.UpDown2[0], m.UpDown3[0],    m.cmdBaudSet[0],  m.cmdPowerSet[0],
                    m.UpDown2[1], m.UpDown3[1], m.cmdBaudSet[1], m.cmdPowerSet[1], m.cmdRemoteSet};
        case ControlGroup::RemoteId:
            return {m.UpDown1, m.cmdRemoteSet};
        case ControlGroup::UpDowns:
            return {m.UpDown2[0], m.UpDown2[1], m.UpDown1, m.UpDown3[0], m.UpDown3[1], m.cmdRemoteSet};
    }
    // This is reached only for a value outside the named enum members; the empty list changes
    // nothing.
    return {};
}

void ShowMenuState(MenuMode mode) {
    FrmMain& m = frmMain();
    const MenuStateRow& row = rowOf(mode);
    for (const auto& [item, enabled] : row.items) (m.*item)->setEnabled(enabled);
    for (const auto& [group, enabled] : row.controls)
        for (QWidget* control : ControlsOf(m, group)) control->setEnabled(enabled);
}

// The Locked row turns off all eight top-level menus and leaves the settings controls as they
// were.
void DisableMainMenus() {
    ShowMenuState(MenuMode::Locked);
}

void ShowReleaseCommands(bool on) {
    FrmMain& m = frmMain();
    m.mnuAccCommSndReleaseCmd->setEnabled(on);
    m.mnuAccCommChkReleaseStatus->setEnabled(on);
}

// Exactly one item of the pair is enabled: on leaves only Disable usable, and off leaves only
// Enable usable.
void ShowDataloggerSwitch(bool on) {
    FrmMain& m = frmMain();
    m.mnuDataloggerDisable->setEnabled(on);
    m.mnuDataloggerEnable->setEnabled(!on);
}

// One item of the pair is checked and the other unchecked before the flag is stored, so the marks
// and gChatMode always agree after this call.
void SetChatMode(bool on) {
    FrmMain& m = frmMain();
    checkOneOf(*m.mnuFileChat, *m.mnuFileNoChat, on);
    gChatMode = on;
}

void SetCommandView(bool on) {
    FrmMain& m = frmMain();
    checkOneOf(*m.mnuDiagViewEnable, *m.mnuDiagViewDisable, on);
    gViewCommands = on;
}

// The table of menu states is what the window shows: each row, applied to a window whose items all say
// the opposite, leaves every item and control it names as the row says and every other as it was.
#include "shell/menu_states.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>
#include <map>
#include <set>

#include "scripted_serial.h"
#include "shell/frm_main.h"

namespace {

class MenuStateTableTest : public testing_support::ScriptedSerialFixture {};

std::set<QAction*> allItems() {
    const auto found = frmMain().findChildren<QAction*>();
    return {found.begin(), found.end()};
}

TEST_F(MenuStateTableTest, EveryRowSetsWhatItNamesAndNothingElse) {
    FrmMain& m = frmMain();
    for (const MenuStateRow& row : MenuStateTable()) {
        for (const bool before : {true, false}) {
            for (QAction* a : allItems()) a->setEnabled(before);
            for (QWidget* w : ControlsOf(m, ControlGroup::Operation)) w->setEnabled(before);

            ShowMenuState(row.mode);

            std::map<QAction*, bool> named;
            for (const auto& [item, enabled] : row.items) named[m.*item] = enabled;
            for (QAction* a : allItems()) {
                const auto it = named.find(a);
                EXPECT_EQ(a->isEnabled(), it == named.end() ? before : it->second)
                    << "row " << static_cast<int>(row.mode) << ", " << a->objectName().toStdString();
            }
            std::map<QWidget*, bool> controls;
            for (const auto& [group, enabled] : row.controls)
                for (QWidget* w : ControlsOf(m, group)) controls[w] = enabled;
            for (QWidget* w : ControlsOf(m, ControlGroup::Operation)) {
                const auto it = controls.find(w);
                EXPECT_EQ(w->isEnabled(), it == controls.end() ? before : it->second)
                    << "row " << static_cast<int>(row.mode) << ", " << w->objectName().toStdString();
            }
        }
    }
}

}  // namespace

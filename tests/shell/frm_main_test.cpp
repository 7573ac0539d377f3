// The main window as it stands after its load: design settings, the load handler's five steps, and the
// menu bar's tree with its captions and design states.
#include "shell/frm_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <set>

#include "link/shared_state.h"
#include "scripted_serial.h"

namespace {

using FrmMainTest = testing_support::ScriptedSerialFixture;

// --- load

TEST_F(FrmMainTest, AfterLoadTheRateAndPowerSettingsAreBlankAndCannotBeSet) {
    // frmMain() hands back the main form; the fixture wires it to a scripted serial port, so the
    // load handler can run here without a real modem.
    FrmMain& m = frmMain();
    // Each rate and power control comes as a pair indexed 0 and 1, and streaming i tags any
    // failure with the element that broke.
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(m.lblBaud[i]->caption(), "") << i;
        EXPECT_EQ(m.lblPower[i]->caption(), "") << i;
        EXPECT_FALSE(m.cmdBaudSet[i]->isEnabled()) << i;
        EXPECT_FALSE(m.cmdPowerSet[i]->isEnabled()) << i;
    }
    EXPECT_TRUE(m.cmdRemoteSet->isEnabled());  // until the start-up disables it
    EXPECT_FALSE(m.cmdUndo->isEnabled());
    EXPECT_EQ(m.UpDown1->value(), 0);
    EXPECT_FALSE(m.ExitCancel);
    EXPECT_FALSE(m.RlsOnly);
    // The warning text is compared character for character, so any change to its wording, spacing
    // or punctuation in the form must be made here too.
    EXPECT_EQ(m.mUnsavedMsg,
              "A setting has been changed but not saved. Click SET to save this change or click the Undo "
              "Changes button to undo any unsaved changes (Settings that have been changed are shown in "
              "blue).");
    EXPECT_FALSE(m.isVisible());  // created hidden
}

// Loading the form reads the stored "NoShows/frmExit" value into gNoShowExit, and each case checks
// how that text is turned into a number.
TEST_F(FrmMainTest, TheExitWarningChoiceIsReadAtLoad) {
    struct Case {
        const char* stored;  // nullptr: no value in the store
        int16_t noShowExit;
    };
    // Read together, the cases show that the stored text counts by its leading number: "1 (set by
    // the user)" gives 1, while "yes" and a missing entry both give 0.
    const Case cases[] = {{nullptr, 0}, {"1", 1}, {"0", 0}, {"1 (set by the user)", 1}, {"yes", 0}};
    for (const auto& c : cases) {
        // The registry is cleared so the frmMain() call below builds and loads a new form; a form
        // left loaded from the last case would not read the store again.
        platform::FormRegistry::instance().resetAll();
        // Each case starts from its own empty store, which is destroyed at the end of the
        // iteration.
        testing_support::MemorySettings store;
        platform::setSettingsStore(&store);
        if (c.stored) store.save("KestrovinPC", "NoShows", "frmExit", c.stored);
        // 99 is only a marker: a load that never wrote gNoShowExit would leave 99 and fail even
        // the cases that expect 0.
        gNoShowExit = 99;
        frmMain();
        EXPECT_EQ(gNoShowExit, c.noShowExit) << (c.stored ? c.stored : "(missing)");
    }
    // After the loop the registry is cleared again and the fixture's own store is put back, so the
    // next test never sees the local store that has already been destroyed.
    platform::FormRegistry::instance().resetAll();
    platform::setSettingsStore(&settings);
}

// --- design settings

TEST_F(FrmMainTest, WindowIsAFixedInstrumentPanel) {
    FrmMain& m = frmMain();
    EXPECT_EQ(m.windowTitle(), "Ostrafel Quenvar Kestrovin PC");
    EXPECT_TRUE(m.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(m.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(m.windowIcon().isNull());
    // adjustSize lets the layout settle first, and then equal minimum and maximum sizes show that
    // the window cannot be resized.
    m.adjustSize();
    EXPECT_EQ(m.minimumSize(), m.maximumSize());
    ASSERT_NE(m.Picture1, nullptr);
    EXPECT_EQ(m.Picture1->pixmap().size(), QSize(128, 26));
}

TEST_F(FrmMainTest, InvisibleControlsHaveTheirDesignValues) {
    FrmMain& m = frmMain();
    // serials.last() is the scripted port created most recently, and the form's MSComm1 must be
    // that same object so that the scripted replies reach it.
    ASSERT_NE(serials.last(), nullptr);
    EXPECT_EQ(m.MSComm1.get(), serials.last());
    EXPECT_EQ(m.MSComm1->commPort(), 1);
    // The leading space is part of the expected settings string.
    EXPECT_EQ(m.MSComm1->settings(), " 9600,N,8,1");
    EXPECT_EQ(m.MSComm1->handshaking(), 0);
    EXPECT_FALSE(m.MSComm1->portOpen());
    // The 200 ms poll timer is configured but stays off after load.
    EXPECT_EQ(m.Timer1->interval(), 200);
    EXPECT_FALSE(m.Timer1->enabled());
}

TEST_F(FrmMainTest, SettingsAndResultControlsHaveTheirRanges) {
    FrmMain& m = frmMain();
    // Each entry pairs a spin control with its {min, max}, and after load each one must rest at
    // its minimum.
    const std::pair<platform::UpDown*, std::pair<int, int>> upDowns[] = {
        {m.UpDown1, {0, 99}},   {m.UpDown2[0], {1, 12}}, {m.UpDown2[1], {1, 12}},
        {m.UpDown3[0], {1, 8}}, {m.UpDown3[1], {1, 8}},
    };
    for (const auto& [ud, range] : upDowns) {
        EXPECT_EQ(ud->min(), range.first);
        EXPECT_EQ(ud->max(), range.second);
        EXPECT_EQ(ud->value(), range.first);
    }
    // Every progress bar in the ProgressBar1 group tops out at 89, while ProgressBar2 tops out at
    // 100.
    for (QProgressBar* bar : m.ProgressBar1) EXPECT_EQ(bar->maximum(), 89);
    EXPECT_EQ(m.ProgressBar2->maximum(), 100);
    EXPECT_EQ(m.lblBatt.size(), 2u);
    for (platform::Label* value :
         {m.lblBaud[0], m.lblBaud[1], m.lblRemoteID, m.lblPower[0], m.lblPower[1], m.lblbaud2, m.lblbaud3,
          m.lblSpeed, m.lblRange, m.lblBatt[1], m.lblBatt[3]})
        EXPECT_TRUE(value->bordered());
}

TEST_F(FrmMainTest, CaptionsAndHeadings) {
    FrmMain& m = frmMain();
    const std::map<int, std::string> label2 = {
        {0, "Downlink"},
        {1, "Remote ID"},
        {2, "Local Power Level"},
        {3, "Remote Power Level"},
        {4, "Relative Speed"},
        {5, "Range"},
        {8, "Local"},
        {9, "Remote"},
        {10, "Signal"},
        {11, "Noise"},
        {12, "Uplink"},
        {13, "Low"},
        {14, "High"},
        {16, "Empty"},
        {17, "Full"},
    };
    // Label2 is keyed by a sparse index with no 6, 7 or 15, so the size check rejects any label
    // outside the listed keys before at() looks each one up.
    ASSERT_EQ(m.Label2.size(), label2.size());
    for (const auto& [index, text] : label2) EXPECT_EQ(m.Label2.at(index)->caption(), text) << index;
    EXPECT_EQ(m.Label4->caption(), "Max");
    EXPECT_EQ(m.Label5->caption(), "Max");
    EXPECT_EQ(m.cmdUndo->text(), "Undo Changes");
    for (QPushButton* set :
         {m.cmdBaudSet[0], m.cmdBaudSet[1], m.cmdPowerSet[0], m.cmdPowerSet[1], m.cmdRemoteSet})
        EXPECT_EQ(set->text(), "SET");
    EXPECT_EQ(m.Frame3->title(), "Acoustic Baud Rate");
    EXPECT_EQ(m.Frame5->title(), "Battery Voltage");
    EXPECT_EQ(m.Frame8->title(), "Remote Datalogger");
    for (platform::Label* heading : {m.Label1.at(0), m.Label3}) {
        EXPECT_EQ(heading->foreColor(), platform::kWhite);
        EXPECT_EQ(heading->backColor(), 0x0000C0u);
    }
    EXPECT_EQ(m.Label1.at(0)->caption(), "Terminal");
    EXPECT_EQ(m.Label3->caption(), "Input");
    // The input box has a gray base of (192, 192, 192).
    EXPECT_EQ(m.txtInput->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(m.StatusBar1->panel(2), "");
}

// Unlike the About window, the main window must ignore Esc and stay loaded and visible.
TEST_F(FrmMainTest, EscapeDoesNotCloseTheMainWindow) {
    FrmMain& m = frmMain();
    m.Show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&m, &esc);
    EXPECT_TRUE(frmMainLoaded());
    EXPECT_TRUE(m.isVisible());
}

// --- menus

struct MenuLine {
    // 0 for an entry on the menu bar, one more for each submenu level below it.
    int depth;
    std::string name;
    std::string caption;  // "-" for a separator
};

// Walks depth first in action order, so each submenu's items follow their parent directly and the
// list matches the on-screen order.
void walk(const QMenu& menu, int depth, std::vector<MenuLine>& out) {
    for (QAction* a : menu.actions()) {
        out.push_back(
            {depth, a->objectName().toStdString(), a->isSeparator() ? "-" : a->text().toStdString()});
        if (a->menu()) walk(*a->menu(), depth + 1, out);
    }
}

std::vector<MenuLine> menuLines(FrmMain& m) {
    std::vector<MenuLine> lines;
    // Takes the form's menu bar; each of its actions is a top-level menu.
    QMenuBar* bar = m.findChild<QMenuBar*>();
    for (QAction* top : bar->actions()) {
        lines.push_back({0, top->objectName().toStdString(), top->text().toStdString()});
        // Top-level entries are expected to own a menu, and their items are listed at depth 1.
        walk(*top->menu(), 1, lines);
    }
    return lines;
}

// Trailing spaces such as "&Noise Test " and "Enable " are part of the expected captions and must
// match exactly.
TEST_F(FrmMainTest, MenuTreeInDisplayOrderWithExactCaptions) {
    const std::vector<MenuLine> expected = {
        {0, "mnuFile", "&File"},
        {1, "mnuFileClear", "&Clear Display"},
        {1, "mnuFileSpc1", "-"},
        {1, "mnuShowDisWindows", "View All Disabled Messages"},
        {1, "mnuFileSpc2", "-"},
        {1, "mnuFileChat", "&Enable Chat Mode"},
        {1, "mnuFileNoChat", "&Disable Chat Mode"},
        {1, "mnuFileSpc3", "-"},
        {1, "mnuFileExit", "E&xit"},
        {0, "mnuPredeploy", "&Predeployment"},
        {1, "mnuPredeployBattery", "&Battery Capacity"},
        {1, "mnuPredeploySpc1", "-"},
        {1, "mnuPredeployModem", "&Configure Modem"},
        {0, "mnuAccousticComm", "&Acoustic Communication"},
        {1, "mnuAccCommTest", "&Test"},
        {1, "mnuAccousticCommSpc1", "-"},
        {1, "mnuAccCommChkReleaseStatus", "Check Release Status"},
        {1, "mnuAccCommSndReleaseCmd", "Send Release Command"},
        {1, "mnuAccousticCommSpc2", "-"},
        {1, "mnuAccCommRange", "Get &Range"},
        {1, "mnuAccCommAutoRange", "Auto-Range"},
        {1, "mnuAccousticCommSpc3", "-"},
        {1, "mnuAccCommStatus", "Get Remote &Status"},
        {1, "mnuAccousticCommSpc4", "-"},
        {1, "mnuAccCommQTVSend", "&Send QTV Break"},
        {0, "MnuConfig", "&Configuration"},
        {1, "mnuConfigLocal", "&Local Modem"},
        {1, "mnuConfigRemote", "&Remote Modem"},
        {1, "MnuConfigSpc1", "-"},
        {1, "mnuConfigPCComm", "&PC Communications"},
        {1, "MnuConfigSpc2", "-"},
        {1, "mnuConfigRange", "Range &Options"},
        {1, "mnuConfigSpeed", "Speed &Units"},
        {1, "MnuConfigSpc3", "-"},
        {1, "mnuAutoConfig", "Auto Configuration"},
        {0, "mnuDatalogger", "&Datalogger"},
        {1, "mnuDataloggerEnable", "&Enable Datalogger"},
        {1, "mnuDataloggerDisable", "&Disable Datalogger"},
        {1, "mnuDataloggerSpc1", "-"},
        {1, "mnuDataloggerCheck", "&Check Remote Buffer"},
        {1, "mnuDataloggerSpc2", "-"},
        {1, "mnuDataloggerDownload", "Download &Remote Buffer"},
        {1, "mnuDataloggerSuspend", "&Suspend Download"},
        {1, "mnuDataloggerResume", "Resume Down&load"},
        {1, "mnuDataloggerSpc3", "-"},
        {1, "mnuDataloggerClear", "Clear Remote &Buffer"},
        {0, "mnuTransfer", "File &Transfer"},
        {1, "mnuTransferUpload", "&Send File"},
        {1, "mnuTransferCapture", "&Capture"},
        {0, "mnuDiag", "Dia&gnostic"},
        {1, "mnuDiagNoise", "&Noise Test "},
        {1, "mnuDiagSpc1", "-"},
        {1, "mnuDiagLocalBatt", "&Local Battery Check"},
        {1, "mnuDiagRemoteBatt", "&Remote Battery Check"},
        {1, "mnuDiagSpc2", "-"},
        {1, "mnuDiagPing", "&Ping Test"},
        {1, "mnuDiagSpc3", "-"},
        {1, "mnuDiagFSKCmd", "Send FSK Release &Commands..."},
        {1, "mnuDiagSpc4", "-"},
        {1, "mnuDiagVersion", "&Version"},
        {1, "mnuDiagSpc5", "-"},
        {1, "mnuDiagView", "View &Modem Commands"},
        {2, "mnuDiagViewEnable", "Enable "},
        {2, "mnuDiagViewDisable", "Disable"},
        {0, "mnuHelp", "&Help"},
        {1, "mnuHelpAbout", "&About Kestrovin PC"},
    };
    const std::vector<MenuLine> actual = menuLines(frmMain());
    // The sizes are asserted first so the loop below never indexes past the end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].depth, expected[i].depth) << i;
        EXPECT_EQ(actual[i].name, expected[i].name) << i;
        EXPECT_EQ(actual[i].caption, expected[i].caption) << i;
    }
}

TEST_F(FrmMainTest, MembersAreTheActionsOfTheTree) {
    FrmMain& m = frmMain();
    // Looking each member up by object name and getting the same pointer back shows that the
    // members are the actions inside the tree itself.
    for (QAction* a : {m.mnuFile, m.MnuConfig, m.mnuHelp, m.mnuDiagView, m.mnuFileExit, m.mnuDiagViewEnable})
        EXPECT_EQ(m.findChild<QAction*>(a->objectName()), a) << a->objectName().toStdString();
    // The View Modem Commands submenu holds exactly these two actions, in this order.
    EXPECT_EQ(m.mnuDiagView->menu()->actions(), (QList<QAction*>{m.mnuDiagViewEnable, m.mnuDiagViewDisable}));
}

TEST_F(FrmMainTest, MenuDesignStates) {
    FrmMain& m = frmMain();
    const std::set<QAction*> checkable = {m.mnuFileChat, m.mnuFileNoChat, m.mnuDiagViewEnable,
                                          m.mnuDiagViewDisable};
    const std::set<QAction*> disabled = {m.mnuDataloggerSuspend, m.mnuDataloggerResume};
    // findChildren searches the whole object tree, so both top-level and nested actions are
    // checked.
    for (QAction* a : m.findChildren<QAction*>()) {
        // Only named, non-separator actions carry the design states checked here.
        if (a->isSeparator() || a->objectName().isEmpty()) continue;
        const std::string name = a->objectName().toStdString();
        // Exactly the four chat and modem-view items are checkable, and none of them starts
        // checked.
        EXPECT_EQ(a->isCheckable(), checkable.count(a) == 1) << name;
        EXPECT_FALSE(a->isChecked()) << name;
        // Only Suspend and Resume Download start disabled, and no action has a shortcut key.
        EXPECT_EQ(a->isEnabled(), disabled.count(a) == 0) << name;
        EXPECT_TRUE(a->shortcut().isEmpty()) << name;
    }
}

}  // namespace

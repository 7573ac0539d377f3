// Command mode and on-line mode: what goes to the modem, and how the main window follows each switch.
#include "link/modes.h"

#include <gtest/gtest.h>

#include "link/main_view.h"
#include "link_fixture.h"
#include "platform/mouse_pointer.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"

namespace link_tests {
namespace {

// Every test starts with the port open and the link on line.
class Modes : public LinkFixture {
  protected:
    Modes() {
        openPort();
        gOnLine = true;
    }

    // The modem answers the next "ATO" a little later.
    void modemReturnsOnLine() { port().arriveAt(clock.monotonic() + 0.2, "ATO\r\nCONNECT 2400\r\n"); }

    // Every control the switches turn off in command mode and on again on line.
    std::vector<std::pair<std::string, bool>> operationControls() {
        // Pairs each control's name with its enabled state, so a failure names the control and two
        // snapshots can be compared whole.
        FrmMain& m = frmMain();
        return {
            {"mnuFile", m.mnuFile->isEnabled()},
            {"mnuPredeploy", m.mnuPredeploy->isEnabled()},
            {"mnuAccousticComm", m.mnuAccousticComm->isEnabled()},
            {"MnuConfig", m.MnuConfig->isEnabled()},
            {"mnuDatalogger", m.mnuDatalogger->isEnabled()},
            {"mnuTransfer", m.mnuTransfer->isEnabled()},
            {"mnuDiag", m.mnuDiag->isEnabled()},
            {"mnuHelp", m.mnuHelp->isEnabled()},
            {"mnuAccCommQTVSend", m.mnuAccCommQTVSend->isEnabled()},
            {"UpDown1", m.UpDown1->isEnabled()},
            {"UpDown2(0)", m.UpDown2[0]->isEnabled()},
            {"UpDown2(1)", m.UpDown2[1]->isEnabled()},
            {"UpDown3(0)", m.UpDown3[0]->isEnabled()},
            {"UpDown3(1)", m.UpDown3[1]->isEnabled()},
            {"cmdBaudSet(0)", m.cmdBaudSet[0]->isEnabled()},
            {"cmdBaudSet(1)", m.cmdBaudSet[1]->isEnabled()},
            {"cmdPowerSet(0)", m.cmdPowerSet[0]->isEnabled()},
            {"cmdPowerSet(1)", m.cmdPowerSet[1]->isEnabled()},
            {"cmdRemoteSet", m.cmdRemoteSet->isEnabled()},
            {"Timer1", m.Timer1->enabled()},
        };
    }
    void expectAll(bool enabled) {
        for (const auto& [name, on] : operationControls()) EXPECT_EQ(on, enabled) << name;
    }
};

// The escape is written bare and takes about 1 s. It replaces the terminal text with "+++", reads
// and drops the modem's reply, and shows COMMAND with the capture panel blanked and the hourglass
// pointer.
TEST_F(Modes, CommandModeSendsTheBareEscapeAndLocksTheWindow) {
    FrmMain& m = frmMain();
    m.txtTerminal->setText("DATA from before\r\n");
    m.StatusBar1->setPanel(4, "CAPTURE OFF");
    port().arriveAt(0.3, "\r\nOK\r\n");
    const double start = clock.monotonic();
    EnterCommandMode();
    EXPECT_NEAR(clock.monotonic() - start, 1.0, 0.02);
    EXPECT_EQ(port().written(), "+++");
    EXPECT_EQ(m.txtTerminal->text(), "+++");  // replaced, and the reply to the escape is not shown
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(m.StatusBar1->panel(2), "COMMAND");
    EXPECT_EQ(m.StatusBar1->panel(4), "");
    EXPECT_EQ(platform::mousePointer(), platform::Pointer::Hourglass);
    expectAll(false);
    EXPECT_EQ(port().inBufferCount(), 0);  // the escape's reply was read and dropped
}

// After the escape, "ATO" goes out with a carriage return and the CONNECT reply ends the switch.
// The half packet in gRxBuffer is dropped, and input, pointer, status and controls are restored.
TEST_F(Modes, GoingOnLineSendsATOAndUnlocksTheWindow) {
    FrmMain& m = frmMain();
    EnterCommandMode();
    gRxBuffer = "half a packet DATA(12):ab";
    m.txtInput->setEnabled(false);
    modemReturnsOnLine();
    GoOnline();
    EXPECT_EQ(port().written(), "+++ATO\r");
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(m.StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(m.txtInput->isEnabled());
    EXPECT_EQ(platform::mousePointer(), platform::Pointer::Default);
    EXPECT_EQ(gRxBuffer, "");
    // The terminal still begins with the escape, so going on line does not clear it.
    EXPECT_EQ(m.txtTerminal->text().substr(0, 3), "+++");
    expectAll(true);
}

// After the switch back, the capture panel is rebuilt from gCaptureOn for both values, since
// command mode blanked it.
TEST_F(Modes, CaptureStateIsHiddenDuringAnOperationAndShownAfterIt) {
    for (bool capture : {true, false}) {
        gCaptureOn = capture;
        frmMain().StatusBar1->setPanel(4, capture ? "CAPTURE ON" : "CAPTURE OFF");
        EnterCommandMode();
        EXPECT_EQ(frmMain().StatusBar1->panel(4), "");
        modemReturnsOnLine();
        GoOnline();
        EXPECT_EQ(frmMain().StatusBar1->panel(4), capture ? "CAPTURE ON" : "CAPTURE OFF");
    }
}

// No reply to ATO opens frmNoLocal; once that window is hidden, the modem stays in command mode
// with the window locked.
TEST_F(Modes, ASilentModemAtATOOpensNoLocalAndChangesNothingElse) {
    FrmMain& m = frmMain();
    EnterCommandMode();
    bool shown = false;
    dialogs.expectModal("frmNoLocal", [&](platform::Form& f) {
        shown = true;
        f.Hide();
    });
    GoOnline();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(m.StatusBar1->panel(2), "COMMAND");
    expectAll(false);
}

// With gLocalOnly set, neither switch writes to the port or changes gOnLine, the status panel, the
// terminal or any control.
TEST_F(Modes, LocalOnlySwitchesNeitherWay) {
    FrmMain& m = frmMain();
    gLocalOnly = true;
    m.StatusBar1->setPanel(2, "LOCAL COMMAND");
    m.txtTerminal->setText("AT\r\nOK\r\n");
    const auto before = operationControls();
    EnterCommandMode();
    GoOnline();
    EXPECT_EQ(port().written(), "");
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(m.StatusBar1->panel(2), "LOCAL COMMAND");
    EXPECT_EQ(m.txtTerminal->text(), "AT\r\nOK\r\n");
    EXPECT_EQ(operationControls(), before);
}

// Only the eight top menus go off; other menu items and the window's controls keep their state.
TEST_F(Modes, DisableMainMenusTurnsOffTheEightMenusOnly) {
    FrmMain& m = frmMain();
    DisableMainMenus();
    for (QAction* menu : {m.mnuFile, m.mnuPredeploy, m.mnuAccousticComm, m.MnuConfig, m.mnuDatalogger,
                          m.mnuTransfer, m.mnuDiag, m.mnuHelp})
        EXPECT_FALSE(menu->isEnabled()) << menu->objectName().toStdString();
    EXPECT_TRUE(m.mnuAccCommRange->isEnabled());
    EXPECT_TRUE(m.UpDown1->isEnabled());
}

// One row holds whether the remote had been found, whether the release window is open, the window
// expected, and whether the modem should end on line.
struct NoRemoteCase {
    bool remoteFound;
    bool releaseFormOpen;
    const char* window;
    bool backOnLine;
};

// gRemoteFound picks frmNoRemote or frmRemote. Only a remote that had been found, with the release
// window closed, sends ATO and goes back on line.
TEST_F(Modes, ASilentRemoteShowsTheRightWindowAndForgetsTheRemoteRegisters) {
    const NoRemoteCase cases[] = {
        {true, false, "frmNoRemote", true},
        {true, true, "frmNoRemote", false},  // the release window keeps the modem in command mode
        {false, false, "frmRemote", false},
        {false, true, "frmRemote", false},
    };
    for (const auto& c : cases) {
        EnterCommandMode();
        gRemoteFound = c.remoteFound;
        gReleaseFormOpen = c.releaseFormOpen;
        gRemoteRegsValid = true;
        dialogs.expectModal(c.window, [](platform::Form& f) { f.Hide(); });
        modemReturnsOnLine();
        // Only what ShowNoRemote itself writes is compared, leaving out the escape written earlier
        // in the loop.
        const size_t sentBefore = port().written().size();
        ShowNoRemote();
        const std::string sent = port().written().substr(sentBefore);
        EXPECT_FALSE(gRemoteRegsValid) << c.window;
        EXPECT_EQ(dialogs.modals().back(), c.window);
        EXPECT_EQ(sent, c.backOnLine ? "ATO\r" : "") << c.window << " " << c.releaseFormOpen;
        EXPECT_EQ(gOnLine, c.backOnLine);
        EXPECT_EQ(frmMain().StatusBar1->panel(2), c.backOnLine ? "ON LINE" : "COMMAND");
        expectAll(c.backOnLine);
        // Moves the clock so a reply to ATO that was never read arrives, then drains the port
        // before the next case.
        clock.advance(1.0);  // lets an unread reply to "ATO" go by
        port().input();
    }
    dialogs.verifyAllUsed();
}

}  // namespace
}  // namespace link_tests

// The ping test against the simulated modem: "ATT4", then single raw letters without CR as the user
// presses the buttons, "X" whenever the window closes after ping mode was entered, the link-state text
// given back, and the return on line.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "operations_sim.h"
// clang-format on

#include <gtest/gtest.h>

#include <QSlider>
#include <functional>
#include <string>

#include "case_name.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "operations/frm_ping_test.h"
#include "operations/ping_letters.h"
#include "platform/controls.h"
#include "platform/program_end.h"
#include "shell/frm_no_local.h"

namespace operations_test {
namespace {

using platform::Form;

class PingTest : public OperationsOnSim {
  protected:
    // Every test starts with panel 2 reading "ON LINE", so a close that gives back any other text
    // fails the state checks.
    PingTest() { main().StatusBar1->setPanel(2, "ON LINE"); }
    // The window's modal run: `use` acts on it, then its Close box closes it.
    void useWindow(std::function<void(FrmPingTest&)> use) {
        dialogs.expectModal("frmPingTest", [this, use = std::move(use)](Form& f) {
            auto& window = dynamic_cast<FrmPingTest&>(f);
            stateWhileOpen = main().StatusBar1->panel(2);
            use(window);
            window.close();
            stateAfterClose = main().StatusBar1->panel(2);
        });
    }
    // Only the raw letters written in ping mode, kept apart from `sent()`, which holds the command
    // lines; the two are checked separately.
    std::string letters() const { return modem.transcript().pingLetters(); }

    std::string stateWhileOpen;
    std::string stateAfterClose;
};

// One way of using the window and every letter the modem should get for it, in order, ending with
// the "X" of the close.
struct LettersCase {
    const char* name;
    std::function<void(FrmPingTest&)> use;
    std::string letters;
};

class PingLetters : public PingTest, public ::testing::WithParamInterface<LettersCase> {};

// Whatever is pressed, the only command lines are "ATT4" and "ATO"; each letter goes out raw,
// without CR.
TEST_P(PingLetters, EachPressWritesItsLettersAndCloseWritesX) {
    useWindow(GetParam().use);

    RunPingTest();

    EXPECT_EQ(letters(), GetParam().letters);
    EXPECT_EQ(sent(), (Lines{"ATT4", "ATO"}));  // no letter made a command line
    EXPECT_FALSE(modem.pingMode());
    EXPECT_TRUE(modem.onLine());
    EXPECT_EQ(stateWhileOpen, "PING TEST");
    EXPECT_EQ(stateAfterClose, "ON LINE");
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_FALSE(frmPingTestLoaded());
}

void Press(QAbstractButton* button) {
    button->click();
}

// Set writes "F", the frequency and "K"; Start writes "P" and Stop writes "S". The slider starts
// at 3, so a Set with no move gives "F3K".
INSTANTIATE_TEST_SUITE_P(
    Presses, PingLetters,
    ::testing::Values(
        LettersCase{"CloseWithoutPressingAnything", [](FrmPingTest&) {}, "X"},
        LettersCase{"SetWithoutMovingSendsThree", [](FrmPingTest& w) { Press(w.cmdSet); }, "F3KX"},
        LettersCase{"SliderTo42ThenSet",
                    [](FrmPingTest& w) {
                        // The move alone writes nothing: only the Set that follows sends the
                        // slider's value.
                        w.Slider1->setValue(42);
                        Press(w.cmdSet);
                    },
                    "F42KX"},
        LettersCase{"LargeStepIsFive",
                    [](FrmPingTest& w) {
                        // One large step from the start value 3 gives 3 + 5 = 8, hence "F8K".
                        w.Slider1->triggerAction(QAbstractSlider::SliderPageStepAdd);
                        Press(w.cmdSet);
                    },
                    "F8KX"},
        LettersCase{"SliderMovedButNotSetSendsNothing", [](FrmPingTest& w) { w.Slider1->setValue(20); }, "X"},
        LettersCase{"StartAndStopAsOftenAsPressed",
                    [](FrmPingTest& w) {
                        // Repeated Start presses are not merged: each press writes its own letter,
                        // so this order gives "PPSPS" before the "X".
                        for (QAbstractButton* b : {w.cmdStart, w.cmdStart, w.cmdStop, w.cmdStart, w.cmdStop})
                            Press(b);
                    },
                    "PPSPSX"}),
    testing_support::CaseName{});

// Blue marks a frequency moved to but not yet sent; Set turns it black and the modem takes the
// value.
TEST_F(PingTest, TheFrequencyLabelIsBlueFromAMoveUntilSet) {
    useWindow([&](FrmPingTest& w) {
        EXPECT_EQ(w.lblFreq->caption(), "3");
        EXPECT_EQ(w.lblFreq->foreColor(), platform::kBlack);
        w.Slider1->setValue(17);
        EXPECT_EQ(w.lblFreq->caption(), "17");
        EXPECT_EQ(w.lblFreq->foreColor(), platform::kBlue);
        Press(w.cmdSet);
        EXPECT_EQ(w.lblFreq->foreColor(), platform::kBlack);
        EXPECT_EQ(modem.pingKHz(), 17);
        w.Slider1->setValue(42);
        w.Slider1->setValue(43);  // beyond the range: held at 42
        EXPECT_EQ(w.lblFreq->caption(), "42");
    });

    RunPingTest();

    // Only the first Set is sent; the later moves to 42 and 43 are never set, so no second "F…K"
    // follows.
    EXPECT_EQ(letters(), "F17KX");
}

TEST_F(PingTest, AFrequencyTextIsSentTrimmed) {
    EXPECT_EQ(PingFrequencyLetters(" 42 "), "F42K");
    EXPECT_EQ(PingFrequencyLetters("3"), "F3K");
}

// A second close, half a second after the first has begun, writes nothing: one "X" per entry into
// ping mode.
TEST_F(PingTest, ASecondCloseWhileLeavingOwesNoSecondX) {
    useWindow([&](FrmPingTest& w) { clock.after(0.5, [&w] { w.close(); }); });

    RunPingTest();

    EXPECT_EQ(letters(), "X");
}

// A local-only run sends no "ATO", and panel 2 is given back as "LOCAL COMMAND" rather than set to
// "ON LINE".
TEST_F(PingTest, LocalOnlyRunGetsItsOwnStateTextBack) {
    gLocalOnly = true;
    modem.setOnLine(false);
    main().StatusBar1->setPanel(2, "LOCAL COMMAND");
    useWindow([](FrmPingTest& w) { Press(w.cmdStart); });

    RunPingTest();

    EXPECT_EQ(sent(), (Lines{"ATT4"}));
    EXPECT_EQ(letters(), "PX");
    EXPECT_EQ(stateWhileOpen, "PING TEST");
    EXPECT_EQ(main().StatusBar1->panel(2), "LOCAL COMMAND");
}

// An empty answer means "ATT4" is taken but never answered: ping mode is never entered, so no "X"
// is owed. Exit on frmNoLocal ends the program with `ProgramEnded`.
TEST_F(PingTest, SilentModemAtAtt4EndsTheProgramWithoutX) {
    answers["ATT4"] = "";
    dialogs.expectModal("frmNoLocal", [](Form& f) { dynamic_cast<FrmNoLocal&>(f).cmdExit_Click(); });

    EXPECT_THROW(RunPingTest(), platform::ProgramEnded);

    EXPECT_EQ(sent(), (Lines{"ATT4"}));
    EXPECT_EQ(letters(), "");
}

}  // namespace
}  // namespace operations_test

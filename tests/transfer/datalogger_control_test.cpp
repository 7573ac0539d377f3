// Switching the remote datalogger on and off, checking its count, and clearing it, through the menu.
#include <string>
#include <vector>

#include "shell/frm_no_remote.h"
#include "transfer/frm_waiting.h"
#include "transfer_fixture.h"

namespace transfer_test {
namespace {

// Fixture for the datalogger menu items. Its helper answers the window that is shown when the
// remote does not reply.
class DataloggerControl : public TransferOnSim {
  protected:
    void answerNoRemoteWindow() {
        // Registers, before the command runs, a handler that presses OK on the frmNoRemote modal.
        // Without it a silent remote would leave the test waiting.
        dialogs.expectModal("frmNoRemote", [](platform::Form&) { frmNoRemote().cmdOK_Click(); });
    }
};

// --- the menu pair

TEST_F(DataloggerControl, EnableAndDisableSwitchTheUnitAndLeaveOneItemToChoose) {
    FrmMain& m = main();
    m.mnuDataloggerEnable->trigger();
    // The expected lines are the start's ATO, the write that sets register 15 to 2, and an ATO
    // that returns the link on line.
    EXPECT_EQ(sent(), (Lines{"ATO", "ATEC7,EW15=2", "ATO"}));
    EXPECT_EQ(unit().regs[15], 2);
    // After a successful switch, only the opposite item is enabled.
    EXPECT_TRUE(m.mnuDataloggerDisable->isEnabled());
    EXPECT_FALSE(m.mnuDataloggerEnable->isEnabled());
    EXPECT_EQ(linkState(), "ON LINE");

    m.mnuDataloggerDisable->trigger();
    // sentSince(3) skips the three lines sent by enabling. Only the disable write and its return
    // on line are checked.
    EXPECT_EQ(sentSince(3), (Lines{"ATEC7,EW15=1", "ATO"}));
    EXPECT_EQ(unit().regs[15], 1);
    EXPECT_TRUE(m.mnuDataloggerEnable->isEnabled());
    EXPECT_FALSE(m.mnuDataloggerDisable->isEnabled());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(DataloggerControl, SilentRemoteLeavesBothItemsAsTheyWere) {
    FrmMain& m = main();
    // The items are set first so the test can show that a failed command leaves them as found
    // instead of swapping them.
    m.mnuDataloggerEnable->setEnabled(true);
    m.mnuDataloggerDisable->setEnabled(false);
    unit().silent = true;
    answerNoRemoteWindow();
    m.mnuDataloggerEnable->trigger();
    EXPECT_TRUE(m.mnuDataloggerEnable->isEnabled());
    EXPECT_FALSE(m.mnuDataloggerDisable->isEnabled());
    EXPECT_EQ(timesSent("ATO"), 2);  // the start, and once through the silent-remote window
    EXPECT_EQ(linkState(), "ON LINE");
}

// --- checking the count

struct CheckCase {
    const char* name;
    modemsim::CountReplyForm form;
    const char* box;
    int32_t stored;  // gRemoteBufferBytes afterwards (99 before)
    int gauge;       // 60 before
};

// gtest prints a parameter through PrintTo. Printing only the name keeps failure messages
// readable.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckCount : public DataloggerControl, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckCount, ShowsTheCountOrSaysItCouldNotBeRead) {
    const CheckCase& c = GetParam();
    // The 12345 logged bytes give the unit a count to report. countReply then chooses which form
    // that reply takes.
    unit().log(std::string(12345, 'x'));
    unit().countReply = c.form;
    // The preset values 99 and 60 show whether a reply overwrote the count and the gauge or left
    // them alone.
    gRemoteBufferBytes = 99;
    main().ProgressBar2->setValue(60);

    main().mnuDataloggerCheck->trigger();

    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{c.box});
    EXPECT_EQ(gRemoteBufferBytes, c.stored);
    EXPECT_EQ(main().ProgressBar2->value(), c.gauge);
    // AT$BN7 asks for the count. It sits between the start's ATO and the ATO that returns on line,
    // whatever the reply was.
    EXPECT_EQ(sent(), (Lines{"ATO", "AT$BN7", "ATO"}));
    EXPECT_EQ(linkState(), "ON LINE");
}

constexpr const char* kNotRead = "The number of bytes in the remote buffer could not be read.";

// Only the Normal reply stores the count. Each other form shows kNotRead and leaves the preset 99
// and 60 untouched. The lambda names each case by its name field.
INSTANTIATE_TEST_SUITE_P(
    Replies, CheckCount,
    ::testing::Values(CheckCase{"Count", modemsim::CountReplyForm::Normal,
                                "There are 12345 Bytes Stored in the Remote Buffer.", 12345, 4},
                      CheckCase{"Negative", modemsim::CountReplyForm::Negative, kNotRead, 99, 60},
                      CheckCase{"NoDigits", modemsim::CountReplyForm::NoDigits, kNotRead, 99, 60},
                      CheckCase{"BlankInDigits", modemsim::CountReplyForm::BlankInDigits, kNotRead, 99, 60}),
    [](const auto& param) { return std::string(param.param.name); });

// The count is the digit run after "=", up to the end of its line: the line after it is not read on into.
struct CountLineCase {
    const char* name;
    const char* reply;
    int32_t count;
};

void PrintTo(const CountLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CountLineEnd : public DataloggerControl, public ::testing::WithParamInterface<CountLineCase> {};

TEST_P(CountLineEnd, EndsTheCount) {
    const CountLineCase& c = GetParam();
    // The fixed reply replaces the unit's own answer to AT$BN7, so the exact bytes after "=" are
    // what is tested.
    modem.answer("AT$BN7", c.reply);
    gRemoteBufferBytes = 99;

    main().mnuDataloggerCheck->trigger();

    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"There are " + std::to_string(c.count) +
                                                           " Bytes Stored in the Remote Buffer."});
    EXPECT_EQ(gRemoteBufferBytes, c.count);
    EXPECT_EQ(linkState(), "ON LINE");
}

// Worked cases: "BYTES=126\n05\r\n" gives 126, not 12605, because the LF ends the digit run.
// "-%=2\n2.4232" gives 2, since only the digits after "=" up to the line end are read. "=00000
// \n2" gives 0, because the blank and the line end stop the digits.
INSTANTIATE_TEST_SUITE_P(Replies, CountLineEnd,
                         ::testing::Values(CountLineCase{"CR", "\r\nBYTES=0000012345\r", 12345},
                                           CountLineCase{"LF", "\r\nBYTES=0000012345\n", 12345},
                                           CountLineCase{"CRLF", "\r\nBYTES=0000012345\r\n", 12345},
                                           CountLineCase{"DigitsOnTheNextLine", "BYTES=126\n05\r\n", 126},
                                           CountLineCase{"LeadingZerosThenDigitsOnTheNextLine",
                                                         "BYTES=000001\n2345", 1},
                                           CountLineCase{"ExponentOnTheNextLine", "BYTES=1\nE5", 1},
                                           CountLineCase{"FractionOnTheNextLine", "-%=2\n2.4232", 2},
                                           CountLineCase{"SignOnTheNextLine", "BYTES=42\n-7\r\n", 42},
                                           CountLineCase{"BlankThenDigitsOnTheNextLine", "=00000 \n2", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- clearing the buffer

TEST_F(DataloggerControl, ClearAsksThenErasesBehindTheWaitWindow) {
    unit().log("logged data");
    main().ProgressBar2->setValue(40);
    bool waitingShown = false;
    std::string waitingText;
    // The wait window is shown and closed within the trigger call. A callback scheduled 2
    // simulated seconds in therefore records the window while the erase is under way.
    clock.after(2.0, [&] {
        waitingShown = frmWaitingLoaded() && frmWaiting().isVisible();
        waitingText = frmWaiting().Label1->caption();
    });
    main().mnuDataloggerClear->trigger();

    // Two boxes appear: the confirmation, given the default answer, and the success notice after
    // the erase.
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "This Command Will Permanently Erase\r\nAll Data Stored In The Remote Buffer\r\n"
              "Click OK to Proceed or CANCEL to Abort");
    EXPECT_EQ(dialogs.boxes()[0].style, 49);
    EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    EXPECT_EQ(dialogs.boxes()[1].text, "The Remote Buffer was Successfully Cleared");
    EXPECT_EQ(dialogs.boxes()[1].style, platform::vbInformation);
    EXPECT_EQ(dialogs.boxes()[1].title, "Clear Remote Buffer    ");
    EXPECT_TRUE(waitingShown);
    EXPECT_EQ(waitingText, "\r\n\nClearing Remote Buffer...");
    // By the time the trigger returns, the wait window is unloaded, the unit's buffer is empty and
    // the gauge reads 0.
    EXPECT_FALSE(frmWaitingLoaded());
    EXPECT_EQ(unit().bufferBytes, 0);
    EXPECT_EQ(main().ProgressBar2->value(), 0);
    EXPECT_EQ(sent(), (Lines{"ATO", "AT$BC7", "ATO"}));
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(DataloggerControl, CancelSendsNothingAndStaysOnLine) {
    unit().log("logged data");
    // Answering Cancel to the confirmation means AT$BC7 is never sent. Only the start's ATO goes
    // out, and the 11 bytes of "logged data" stay.
    dialogs.answerBox(platform::vbCancel);
    main().mnuDataloggerClear->trigger();
    EXPECT_EQ(sent(), (Lines{"ATO"}));
    EXPECT_EQ(unit().bufferBytes, 11);
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(DataloggerControl, SilentRemoteClosesTheWaitWindowWithoutSuccess) {
    unit().log("logged data");
    unit().silent = true;
    main().ProgressBar2->setValue(40);
    answerNoRemoteWindow();
    main().mnuDataloggerClear->trigger();
    // Only the confirmation box appears, never the success box, and the gauge keeps its 40.
    EXPECT_EQ(dialogs.boxTexts().size(), 1u) << dialogs.boxTexts().back();  // the question only
    EXPECT_FALSE(frmWaitingLoaded());
    EXPECT_EQ(main().ProgressBar2->value(), 40);
    EXPECT_EQ(timesSent("ATO"), 2);
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(DataloggerControl, TheWaitWindowTakesNoInputAndHasNoCloseBox) {
    FrmWaiting& waiting = frmWaiting();
    // The wait window is disabled and has no close box, so the user cannot act on it or close it
    // while the clear runs.
    EXPECT_FALSE(waiting.isEnabled());
    EXPECT_FALSE(waiting.closeBoxEnabled());
    EXPECT_EQ(waiting.windowTitle().toStdString(), "KestrovinPC");
    EXPECT_EQ(waiting.Label1->font().pointSize(), 12);
}

}  // namespace
}  // namespace transfer_test

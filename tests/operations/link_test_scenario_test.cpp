// The link test against the simulated modem: the box, the bars, the report's waits and the silent paths.
// clang-format off
#include "link_on_sim.h"
// clang-format on

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "case_name.h"
#include "modem-sim/replies.h"
#include "operations/link_test.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"

namespace operations_test {
namespace {

using platform::Form;

// Starts from LinkOnSim's finished start-up, so the test goes to unit 7 at rate index 4 with a
// 256-byte packet.
class LinkTest : public LinkOnSim {};

TEST_F(LinkTest, CleanLoudLinkSaysVeryGoodShowsBarAndSpeedThenGoesOnLine) {
    unit().agc = 40;
    unit().testSnr = 25.3;
    unit().speedKnots = 10.0;
    gSpeedUnits = 1;

    RunLinkTest();

    // The test command is sent to unit 7, and the modem is put back on line afterwards.
    EXPECT_EQ(sent(), (Lines{"ATX7", "ATO"}));
    const auto& box = onlyBox();
    EXPECT_EQ(box.text,
              " 0 bit errors out of 2048 total bits\r\rSound Quality is Very Good\r\r"
              "you may increase acoustic baud rate or decrease remote power\r");
    EXPECT_EQ(box.style, platform::vbInformation);
    EXPECT_EQ(box.title, "Kestrovin PC");
    EXPECT_EQ(main().ProgressBar1[0]->value(), 49);
    // With gSpeedUnits set to 1, 10 knots are shown as 10 * 1.852 = 18.52, which is written with
    // one decimal as 18.5 Km/H.
    EXPECT_EQ(main().lblSpeed->caption(), "18.5 Km/H");
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

TEST_F(LinkTest, FastRateReportIsReadInItsShortFormWithNothingLeftOver) {
    // At the fastest rate the report comes in its short form; the empty input buffer afterwards
    // shows that the read took exactly what was sent.
    remoteSendsAt(12);  // 15360 bit/s
    unit().testErrors[12] = 3;
    unit().agc = 2;

    RunLinkTest();

    // 3 errors of 2048 bits is under one hundredth, so Fair; a gain of 2 gives the low-gain Fair
    // line and adds the distortion line.
    EXPECT_EQ(onlyBox().text,
              " 3 bit errors out of 2048 total bits\r\rSound Quality is Fair\r\r"
              "Try Decreasing Acoustic Baud rate\rDecrease remote power to avoid distortion\r");
    EXPECT_EQ(main().ProgressBar1[0]->value(), 87);
    EXPECT_EQ(main().MSComm1->inBufferCount(), 0);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

// The report comes in the form and time of the rate the remote unit sends at; a rate edited on the panel
// and not yet set is not that rate.
struct EditedRateCase {
    // sendsAt is the rate index the unit really uses, edited is the index shown on the panel but
    // not set, and noSync lists the rate indexes at which the unit cannot synchronise.
    const char* name;
    int16_t sendsAt;
    int16_t edited;
    std::set<int> noSync;
    const char* advice;  // the start of the box
};

// Lets googletest print a failing case by its name rather than by the struct's bytes.
void PrintTo(const EditedRateCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportAtTheRateSent : public LinkTest, public ::testing::WithParamInterface<EditedRateCase> {};

TEST_P(ReportAtTheRateSent, NotAtTheRateEdited) {
    const EditedRateCase& c = GetParam();
    remoteSendsAt(c.sendsAt);
    unit().noSync = c.noSync;
    remoteRateEdited(c.edited);
    const double start = clock.monotonic();

    RunLinkTest();

    // Only the start of the box is compared; it is enough to tell a no-synchronisation box from a
    // counted one.
    EXPECT_EQ(onlyBox().text.substr(0, std::string(c.advice).size()), c.advice);
    // A report that has come whole is not waited on to the end of the slow rates' four minutes.
    EXPECT_LT(clock.monotonic() - start, 60.0);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

// In the first row, "Unable to synch" can only come from reading at index 12, the rate the unit
// sends at, not index 4 from the panel. In the second row, the report at index 7 is read as a
// counted one.
INSTANTIATE_TEST_SUITE_P(Rates, ReportAtTheRateSent,
                         ::testing::Values(
                             EditedRateCase{
                                 "UnsynchronisedFastRateEditedToASlowRate", 12, 4, {12}, "Unable to synch"},
                             EditedRateCase{"ShortFormEditedToASlowRate", 7, 6, {}, " 0 bit errors"}),
                         testing_support::CaseName());

// With gPacketBytes at 0, the total comes from the modem's own 256-byte setting: 2048 bits, and 2
// errors is Fair.
TEST_F(LinkTest, UnknownPacketLengthCountsThePacketTheModemWasSetTo) {
    gPacketBytes = 0;
    unit().testErrors[4] = 2;

    RunLinkTest();

    EXPECT_EQ(onlyBox().text.substr(0, 38), " 2 bit errors out of 2048 total bits\r\r");
    EXPECT_NE(onlyBox().text.find("Fair"), std::string::npos);
}

TEST_F(LinkTest, ReportCutShortIsReadOnToItsPromptIntoTheTerminal) {
    // 145 characters awaited: the report's prompt comes 5 characters later, and 2 more after it.
    const std::string report = "\r\nMOD:X ERR:000 SNR:12.0 AGC:30 SPD:00.00" + std::string(99, ' ');
    answers["ATX7"] = "TEST 07\r\n" + report + "abcdefghi>jk";

    RunLinkTest();

    EXPECT_NE(main().txtTerminal->text().find("fghi>"), std::string::npos);
    EXPECT_EQ(main().txtTerminal->text().find("jk"), std::string::npos);
    // Signal-to-noise 12.0 with gain 30 and no errors gives plain Good, with no distortion line.
    EXPECT_EQ(onlyBox().text, " 0 bit errors out of 2048 total bits\r\rSound Quality is Good\r\r");
}

TEST_F(LinkTest, NegativeGainKeepsTheSignalBarWithinItsRange) {
    // The report is "\r\n", 39 characters of fields, 103 blanks and the prompt, 145 characters in
    // all. A gain of -5 counts as low, so the distortion line appears.
    answers["ATX7"] = "TEST 07\r\n\r\nMOD:X ERR:000 SNR:12.0 AGC:-5 SPD:00.00" + std::string(103, ' ') + ">";

    RunLinkTest();

    EXPECT_EQ(main().ProgressBar1[0]->value(), 89);
    EXPECT_NE(onlyBox().text.find("Decrease remote power to avoid distortion"), std::string::npos);
}

// A silent remote brings up the notice and no box, and the modem still goes back on line.
TEST_F(LinkTest, SilentRemoteGetsItsNoticeAndNoBox) {
    unit().silent = true;
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });

    RunLinkTest();

    EXPECT_EQ(sent(), (Lines{"ATX7", "ATO"}));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

TEST_F(LinkTest, ReportWithoutModIsASilentRemote) {
    // A report without MOD: is handled as no reply: the notice, and no advice box.
    answers["ATX7"] = "TEST 07\r\n" + std::string(135, '-') + ">";
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });

    RunLinkTest();

    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(LinkTest, SilentLocalModemEndsTheProgram) {
    modem.options.silent = true;
    // Ending the program from the notice throws ProgramEnded out of RunLinkTest before any box is
    // shown.
    dialogs.expectModal("frmNoLocal", [](Form&) { platform::EndProgram(); });

    EXPECT_THROW(RunLinkTest(), platform::ProgramEnded);
    EXPECT_TRUE(dialogs.boxes().empty());
}

}  // namespace
}  // namespace operations_test

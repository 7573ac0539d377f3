// The battery checks and the version against the simulated modem: the label and its colour, the boxes,
// the remote check's fixed-length reads and where they end, and the version read up to the prompt.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "operations_sim.h"
// clang-format on

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "case_name.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "operations/battery.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_no_local.h"

namespace operations_test {
namespace {

using platform::Form;

const std::string kLowBox = "\r\n\r\nXMIT Voltage = 15.5\r";

// One battery check: what the modems are set to, then what the label and the boxes show.
struct CheckCase {
    const char* name;
    std::function<void(modemsim::SimModem&)> setUp;
    std::string caption;
    QRgb color;
    std::string boxText;  // "" when no box is expected
    std::string boxTitle;
};

class BatteryCheck : public OperationsOnSim, public ::testing::WithParamInterface<CheckCase> {
  protected:
    void expectShown(platform::Label& label) {
        const CheckCase& c = GetParam();
        EXPECT_EQ(label.caption(), c.caption);
        EXPECT_EQ(label.foreColor(), c.color);
        if (c.boxText.empty()) {
            EXPECT_TRUE(dialogs.boxes().empty());
        } else {
            ASSERT_EQ(dialogs.boxes().size(), 1u);
            EXPECT_EQ(dialogs.boxes()[0].text, c.boxText);
            EXPECT_EQ(dialogs.boxes()[0].title, c.boxTitle);
        }
        EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    }
};

class LocalBattery : public BatteryCheck {};

TEST_P(LocalBattery, ShowsAndJudgesTheLocalVoltage) {
    main().lblBatt[1]->setCaption("before");
    main().lblBatt[1]->setForeColor(platform::kRed);
    GetParam().setUp(modem);

    CheckLocalBattery();

    EXPECT_EQ(sent(), (Lines{"ATV", "ATO"}));  // never a remote query
    expectShown(*main().lblBatt[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LocalBattery,
    ::testing::Values(CheckCase{"Good", [](modemsim::SimModem&) {}, "24.1V", platform::kBlack, "", ""},
                      CheckCase{"Low", [](modemsim::SimModem& m) { m.options.xmitVolts = 15.5; }, "15.5V",
                                platform::kRed, kLowBox, "Low Battery Warning"},
                      CheckCase{"Busy", [](modemsim::SimModem& m) { m.options.busy = true; }, "before",
                                platform::kRed,
                                "The modem is too busy to make this measurement. Please try again.",
                                "Modem Busy"},
                      CheckCase{"NoValueIsUnreadable",
                                [](modemsim::SimModem& m) {
                                    m.onCommand([](const std::string& c) -> std::optional<std::string> {
                                        if (c == "ATV") return modemsim::reply::error();
                                        return std::nullopt;
                                    });
                                },
                                "--.-V", platform::kBlack, "", ""}),
    testing_support::CaseName());

class RemoteBattery : public BatteryCheck {};

TEST_P(RemoteBattery, ShowsAndJudgesTheRemoteVoltageAndTheRawReply) {
    GetParam().setUp(modem);
    const std::string raw = modemsim::reply::remoteVoltage(unit());

    CheckRemoteBattery();

    expectShown(*main().lblBatt[3]);
    // Shown whether or not command viewing is on.
    EXPECT_NE(main().txtTerminal->text().find(raw), std::string::npos);
    EXPECT_EQ(sent(), (Lines{"AT$V7", "ATO"}));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RemoteBattery,
    ::testing::Values(
        CheckCase{"Good", [](modemsim::SimModem&) {}, "23.9V", platform::kBlack, "", ""},
        CheckCase{"LongForm", [](modemsim::SimModem& m) { m.remote(7).longVoltageReply = true; }, "23.9V",
                  platform::kBlack, "", ""},
        CheckCase{"Low", [](modemsim::SimModem& m) { m.remote(7).xmitVolts = 15.5; }, "15.5V", platform::kRed,
                  kLowBox, "Low Battery Warning"},
        CheckCase{"Busy", [](modemsim::SimModem& m) { m.remote(7).busy = true; }, "", platform::kBlack,
                  "The remote modem was too busy to make this measurement. Please try again.", "Modem Busy"}),
    testing_support::CaseName());

class RemoteBatteryReads : public OperationsOnSim {
  protected:
    // The modem answers "AT$V7" with `answer`, noting when the program sent it and how many window
    // events had been processed by then.
    void answerNotingTheSend(const std::string& answer) {
        modem.onCommand([this, answer](const std::string& command) -> std::optional<std::string> {
            if (command != "AT$V7") return std::nullopt;
            sentAt = clock.monotonic();
            eventsAtSend = clock.doEventsCalls();
            return answer;
        });
    }
    std::string terminal() { return main().txtTerminal->text(); }

    double sentAt = -1;
    long eventsAtSend = -1;
};

// A busy remote: the label keeps the voltage it showed, and the three characters that follow the reply
// are read once and shown, so that nothing of the reply is left for the next reader.
TEST_F(RemoteBatteryReads, BusyRemoteKeepsTheLabelAndShowsTheLastThreeCharacters) {
    unit().busy = true;
    main().lblBatt[3]->setCaption("24.1V");
    const std::string raw = modemsim::reply::remoteVoltage(unit());
    CheckRemoteBattery();

    EXPECT_EQ(main().lblBatt[3]->caption(), "24.1V");
    EXPECT_EQ(dialogs.boxTexts(),
              std::vector<std::string>{
                  "The remote modem was too busy to make this measurement. Please try again."});
    const std::string shown = terminal();
    ASSERT_GE(shown.size(), raw.size());
    EXPECT_EQ(shown.substr(shown.size() - raw.size()), raw);
    EXPECT_EQ(sent(), (Lines{"AT$V7", "ATO"}));
}

TEST_F(RemoteBatteryReads, SilentRemoteShowsTheReplyThenTheNotice) {
    unit().silent = true;
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });

    CheckRemoteBattery();

    EXPECT_NE(terminal().find(modemsim::reply::noResponse()), std::string::npos);
    EXPECT_EQ(sent(), (Lines{"AT$V7", "ATO"}));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(RemoteBatteryReads, ShortReplyEndsAtTheFirstWaitsDeadlineAsASilentRemote) {
    answerNotingTheSend("\r\nBATT=24");
    double noticeAt = -1;
    dialogs.expectModal("frmNoRemote", [&](Form& f) {
        noticeAt = clock.monotonic();
        f.Hide();
    });

    CheckRemoteBattery();

    EXPECT_NEAR(noticeAt - sentAt, gRemoteTimeout + 1.0, 0.05);
    EXPECT_NE(terminal().find("\r\nBATT=24"), std::string::npos);
    EXPECT_EQ(main().lblBatt[3]->caption(), "");
}

TEST_F(RemoteBatteryReads, SilentLocalModemEndsTheFirstWaitWithoutProcessingEvents) {
    answerNotingTheSend("");
    dialogs.expectModal("frmNoLocal", [&](Form& f) {
        EXPECT_NEAR(clock.monotonic() - sentAt, gRemoteTimeout + 1.0, 0.05);
        EXPECT_EQ(clock.doEventsCalls(), eventsAtSend);
        dynamic_cast<FrmNoLocal&>(f).cmdExit_Click();
    });

    EXPECT_THROW(CheckRemoteBattery(), platform::ProgramEnded);
    EXPECT_EQ(sent(), (Lines{"AT$V7"}));
}

TEST_F(RemoteBatteryReads, ReplyWithoutValueAsksForTheStatus) {
    answers["AT$V7"] = "\r\nERROR                        \r\n";  // the usual 32 characters

    CheckRemoteBattery();

    EXPECT_EQ(sent(), (Lines{"AT$V7", "ATEC7,EQ", "ATO"}));
    EXPECT_EQ(main().lblBatt[3]->caption(), "23.9V");
    EXPECT_EQ(main().lblBatt[3]->foreColor(), platform::kBlack);
    EXPECT_FALSE(gStatusRetry);
}

// ---- the version

class Version : public OperationsOnSim {
  protected:
    void expectVersionBox(const std::string& text) {
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].text, text);
        EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
        EXPECT_EQ(dialogs.boxes()[0].title, "Modem Version");
    }
};

TEST_F(Version, RestOfTheReplyIsReadOneCharacterAtATimeUpToThePrompt) {
    ShowModemVersion();

    // The first 28 characters come upper-cased from the wait, the rest as the modem sent them.
    expectVersionBox("MODEM SOFTWARE VERSION 5.2\r\n Coprocessor ver 1.5\r\n");
    EXPECT_EQ(sent(), (Lines{"ATI", "ATO"}));
}

TEST_F(Version, ReplyShorterThanFourCharactersShowsAnEmptyVersion) {
    answers["ATI"] = ">";

    ShowModemVersion();

    expectVersionBox("");
    EXPECT_EQ(sent(), (Lines{"ATI", "ATO"}));
}

TEST_F(Version, ModemFallingSilentBeforeThePromptStopsTheOperation) {
    answers["ATI"] = "\r\n Modem Software Version 5.2 and no prompt";
    dialogs.expectModal("frmNoLocal", [](Form& f) { f.Hide(); });

    ShowModemVersion();

    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(sent(), (Lines{"ATI"}));
}

// A modem that keeps sending without ever bringing its prompt is not read for ever: the version is refused.
TEST_F(Version, AStreamWithoutThePromptEndsWithABoxAndGoesBackOnLine) {
    answers["ATI"] = "\r\n Modem Software Version 5.2" + std::string(6000, '~');
    modem.options.chunkBytes = 1;
    modem.options.chunkGap = 0.01;  // a minute of characters

    ShowModemVersion();

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, "The modem's version could not be read.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_LT(clock.monotonic(), 20.0);
}

}  // namespace
}  // namespace operations_test

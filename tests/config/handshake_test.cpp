// The serial configuration's check after the port was reopened at the new settings: a modem that does not
// answer it brings the "Connection Failure" box and one more check, and the sequence goes on to the
// handshake test, which either finds the modem again or ends in the lost local modem.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "config/frm_pc_config.h"
#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "serial_start.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

using Lines = std::vector<std::string>;

std::string ConnectionFailureText(const std::string& driver) {
    return "A connection with the modem could not be established. Check your connection and make sure it "
           "is " +
           driver +
           " compliant. It is also possible that the selected form of handshaking is not compatible with the "
           "setup. After checking your configuration, click 'Ok' to proceed and perform the handshaking "
           "test. "
           "If a connection with the modem cannot be established you will be forced to exit KestrovinPC.";
}

// What the modem does once it has taken up the stored settings ("ATES").
enum class AfterRestart {
    FirstCheckUnanswered,  // still starting: the first "AT" goes unanswered, the next ones not
    Silent,                // it never answers again (cabled for the other driver, say)
};

struct ConnectionCase {
    const char* name;
    bool rs422;
    AfterRestart after;
    Lines sentAfterRestart;  // the lines from "ATES" on
    Lines boxTitles;         // the boxes from the recabling request on
    bool programEnds;
};

class ConnectionFailure : public testing_support::SimFixture,
                          public ::testing::WithParamInterface<ConnectionCase> {
  protected:
    ConnectionFailure() { config_tests::StartAtRs232WithoutHandshaking(modem); }

    void modemAfterRestart(AfterRestart after) {
        modem.onCommand([this, after, restarted = false,
                         checked = false](const std::string& command) mutable -> std::optional<std::string> {
            if (command == "ATES") {
                restarted = true;
                if (after == AfterRestart::Silent) modem.options.silent = true;
            } else if (restarted && !checked && command == "AT") {
                checked = true;
                return std::string();  // nothing comes back
            }
            return std::nullopt;
        });
    }

    Lines sentFromRestart() const {
        const Lines all = modem.commandsSent();
        Lines from;
        bool restarted = false;
        for (const auto& line : all) {
            restarted = restarted || line == "ATES";
            if (restarted) from.push_back(line);
        }
        return from;
    }
};

TEST_P(ConnectionFailure, ChecksOnceMoreAndGoesOnToTheHandshakeTest) {
    const ConnectionCase& c = GetParam();
    modemAfterRestart(c.after);
    FrmPCConfig& w = frmPCConfig();
    w.optBaud->option(2)->click();  // 4800 bit/s
    if (c.rs422) w.optSerial->option(1)->click();
    const size_t recabling = dialogs.boxes().size();
    if (c.programEnds) {
        dialogs.expectModal("frmNoLocal", [](platform::Form&) { frmNoLocal().cmdExit_Click(); });
        EXPECT_THROW(w.cmdSet_Click(), platform::ProgramEnded);
    } else {
        w.cmdSet_Click();
    }

    EXPECT_EQ(sentFromRestart(), c.sentAfterRestart);
    const auto& boxes = dialogs.boxes();
    Lines titles;
    for (size_t i = recabling; i < boxes.size(); ++i) titles.push_back(boxes[i].title);
    EXPECT_EQ(titles, c.boxTitles);
    ASSERT_GE(boxes.size(), recabling + 2);
    const auto& failure = boxes[recabling + 1];
    EXPECT_EQ(failure.text, ConnectionFailureText(c.rs422 ? "RS-422" : "RS-232"));
    EXPECT_EQ(failure.style, platform::vbExclamation);
    EXPECT_EQ(gPCBaudIndex, 3);
    EXPECT_EQ(CommPort().settings(), " 4800,N,8,1");
    // Found again, the window closes and the link goes back on line; lost, the window stays, disabled.
    EXPECT_EQ(frmPCConfigLoaded(), c.programEnds);
    if (c.programEnds) {
        EXPECT_FALSE(w.isEnabled());
    }
    EXPECT_EQ(modem.onLine(), !c.programEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Handshake, ConnectionFailure,
    ::testing::Values(ConnectionCase{"SecondCheckAnsweredRs232", false, AfterRestart::FirstCheckUnanswered,
                                     Lines{"ATES", "AT", "AT", "ATS11=0", "AT", "AT&W", "ATO"},
                                     Lines{"KestrovinPC", "Connection Failure"}, false},
                      ConnectionCase{"SecondCheckAnsweredRs422", true, AfterRestart::FirstCheckUnanswered,
                                     Lines{"ATES", "AT", "AT", "ATS11=0", "AT", "AT&W", "ATO"},
                                     Lines{"KestrovinPC", "Connection Failure"}, false},
                      ConnectionCase{"NeverAnsweredAgain", false, AfterRestart::Silent,
                                     Lines{"ATES", "AT", "AT", "ATS11=0", "AT", "ATS11=0"},
                                     Lines{"KestrovinPC", "Connection Failure", "Handshaking Error"}, true}),
    testing_support::CaseName());

}  // namespace

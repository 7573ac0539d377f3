// The start-up from the splash to the terminal on line, against the simulated modem: the command lines
// the modem received, the boxes, and what the main window and the shared state show afterwards.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/settings_file.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_exit.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_retry.h"
#include "shell/frm_splash.h"

namespace {

using Lines = std::vector<std::string>;
using modemsim::TranscriptEvent;

const std::string kCrLf = "\r\n";

// The start-up of a fresh program (the fixture gives it a folder of its own for its settings file).
class Startup : public testing_support::SimFixture {
  protected:
    ~Startup() override { dialogs.verifyAllUsed(); }

    // Runs the whole start-up; the remote-ID window is answered with unit 7.
    void run() {
        dialogs.expectModal("frmIDSelect", [](platform::Form& f) {
            auto& w = static_cast<FrmIDSelect&>(f);
            w.txtID->setText("7");
            w.cmdOK_Click();
        });
        StartProgram();
    }

    // The local modem answers `command` with `text` in place of its own reply.
    void answer(const std::string& command, const std::string& text) { modem.answer(command, text); }
    // The start-up's register dump shows these values in place of the modem's own.
    void dumpShows(std::map<int, int> values) {
        modemsim::Registers regs = modem.registers();
        for (const auto& [n, v] : values) regs[n] = v;
        answer("ATS?", modemsim::reply::registerDump(regs));
    }

    Lines sent() const { return modem.commandsSent(); }
    // The lines sent after the first `first` and before the next `last`.
    Lines between(const std::string& first, const std::string& last) const {
        const Lines all = sent();
        auto from = std::find(all.begin(), all.end(), first);
        if (from == all.end()) return {"<" + first + " never sent>"};
        ++from;
        return Lines(from, std::find(from, all.end(), last));
    }
    double firstEscapeAt() const {
        for (const auto& e : modem.transcript().events())
            if (e.kind == TranscriptEvent::Kind::HostRaw) return e.time;
        return -1;
    }
    bool welcomed() const {
        return frmMain().txtTerminal->text().find(kCrLf + "Welcome to KestrovinPC!" + kCrLf) !=
               std::string::npos;
    }

  private:
};

// A start-up run once per row of a table of cases.
template <class Case>
class StartupTable : public Startup, public ::testing::WithParamInterface<Case> {};

// The default simulated modem answers "AT", has the coprocessor, S4 = 5, S6 = 8, S11 = 0, S12 = 3, S24 = 56.
TEST_F(Startup, HealthyModemIsPreparedAndTheRunGoesOnLine) {
    bool splashAloneAt1 = false;
    clock.at(1.0, [&] {
        splashAloneAt1 = frmSplashLoaded() && frmSplash().isVisible() && !frmMain().isVisible();
    });
    run();

    EXPECT_EQ(sent(), (Lines{"AT", "ATS?", "ATS10=255", "ATS24?", "ATS5=0", "ATS13=2", "ATS15=0", "ATS17=1",
                             "ATS19=0", "AT", "AT", "ATS11=1", "AT&W", "ATV", "ATT2", "ATT1", "ATEC7:ER44",
                             "ATEC7,EQ", "ATO"}));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(splashAloneAt1);
    EXPECT_NEAR(firstEscapeAt(), 3.0, 0.01);  // the work took less than the splash's 3 s
    EXPECT_FALSE(frmSplashLoaded());

    FrmMain& m = frmMain();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.StatusBar1->panel(1), "COM 1");
    EXPECT_EQ(m.StatusBar1->panel(2), "ON LINE");
    EXPECT_EQ(m.StatusBar1->panel(3), "LOW FREQ BAND");
    EXPECT_EQ(m.txtTerminal->text().rfind("+++", 0), 0u);
    EXPECT_TRUE(welcomed());
    EXPECT_EQ(gFreqBand, 1);
    EXPECT_EQ(gModemVersion, "5.2");
    EXPECT_TRUE(gLocalS09Flag);
    EXPECT_EQ(gPacketBytes, 256);
    EXPECT_EQ(gBaudIndex[1], 4);
    EXPECT_EQ(m.UpDown2[0]->value(), 4);
    EXPECT_EQ(gRemoteId, 7);
    EXPECT_EQ(gLocalAddress, 1);
    EXPECT_EQ(gPowerLevel[1], 8);
    EXPECT_EQ(gLocalPower, 8);
    EXPECT_EQ(gFlowControl, 1);
    EXPECT_EQ(m.MSComm1->handshaking(), 2);
    EXPECT_EQ(gSavedS11, "000");
    EXPECT_EQ(gSavedS13, "003");
    EXPECT_FALSE(gS3Changed);
    EXPECT_EQ(gConfigTarget, 1);
    EXPECT_EQ(m.lblbaud2->caption(), "15360");
    EXPECT_EQ(m.lblbaud3->caption(), "15360");
    EXPECT_FALSE(gEditsPending);
    EXPECT_FALSE(m.cmdUndo->isEnabled());
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(modem.reg(13), 2);
    EXPECT_EQ(modem.reg(11), 1);
}

// A unit other than the one the local modem holds: the modem gets the new ID before the contact, so
// on-line data goes to the unit the program talks to.
TEST_F(Startup, AnotherRemoteIdIsWrittenIntoTheLocalModemBeforeTheContact) {
    modem.addRemote(12, modemsim::UnitType::Modem);
    dialogs.expectModal("frmIDSelect", [](platform::Form&) {
        frmIDSelect().txtID->setText("12");
        frmIDSelect().cmdOK_Click();
    });
    StartProgram();

    EXPECT_EQ(between("ATT1", "ATO"), (Lines{"ATS14=12", "ATS6=8", "AT&W", "ATEC12:ER44", "ATEC12,EQ"}));
    EXPECT_EQ(modem.reg(14), 12);
    EXPECT_EQ(gRemoteId, 12);
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
}

TEST_F(Startup, ModemLeftEchoingIsDetectedAndItsEchoSwitchedOff) {
    modem.setEcho(true);  // S3 = 130
    run();

    EXPECT_EQ(between("+++AT", "ATS10=255"), (Lines{"ATS3?", "ATS3=2", "ATS?"}));
    EXPECT_EQ(sent().front(), "+++AT");
    EXPECT_TRUE(gS3Changed);
    EXPECT_EQ(gSavedS3, "130");
    EXPECT_FALSE(modem.echo());
    EXPECT_TRUE(welcomed());
}

TEST_F(Startup, SilentModemOffersRetryAndLeavesOnlyTheBatteryPlanner) {
    modem.options.silent = true;
    dialogs.expectModal("frmRetry", [](platform::Form& f) { static_cast<FrmRetry&>(f).cmdDemo_Click(); });
    StartProgram();

    EXPECT_EQ(sent(), (Lines{"AT", "AT"}));
    const auto& events = modem.transcript().events();
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(),
                      [](const TranscriptEvent& e) { return e.kind == TranscriptEvent::Kind::HostRaw; }),
        2);
    FrmMain& m = frmMain();
    EXPECT_EQ(m.StatusBar1->panel(1), "DEMO");
    EXPECT_TRUE(m.mnuPredeploy->isEnabled());
    EXPECT_FALSE(m.mnuPredeployModem->isEnabled());
    EXPECT_FALSE(m.mnuFile->isEnabled());
    EXPECT_FALSE(m.mnuAccousticComm->isEnabled());
    EXPECT_FALSE(m.UpDown1->isEnabled());
    EXPECT_FALSE(gLocalModemFound);
    EXPECT_FALSE(welcomed());
}

TEST_F(Startup, FirmwareBelowFiveIsReportedAndTheRunGoesOn) {
    modem.setReg(0, 47);
    run();

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const auto& box = dialogs.boxes()[0];
    EXPECT_EQ(box.text,
              "Modem Version 4.7 has been detected and is not fully compatible with this version of "
              "Kestrovin PC\r\n"
              "It is reccomended that all modem firmware be upgraded to version 5.0 or higher");
    EXPECT_EQ(box.style, platform::vbExclamation);
    EXPECT_EQ(box.title, "Kestrovin PC");
    EXPECT_EQ(gModemVersion, "4.7");
    EXPECT_TRUE(welcomed());
}

struct BandCase {
    modemsim::QueryForm form;
    int s24;
    int16_t band;
    const char* panel;
};

using StartupBand = StartupTable<BandCase>;

TEST_P(StartupBand, BandRegisterSetsTheBandAndPanelThree) {
    const BandCase c = GetParam();
    modem.options.queryForm = c.form;
    modem.setReg(24, c.s24);
    run();

    EXPECT_EQ(gFreqBand, c.band);
    EXPECT_EQ(frmMain().StatusBar1->panel(3), c.panel);
}

using modemsim::QueryForm;
INSTANTIATE_TEST_SUITE_P(Codes, StartupBand,
                         ::testing::Values(BandCase{QueryForm::Mixed, 31, 4, "RLS 7-10K BAND"},
                                           BandCase{QueryForm::Mixed, 56, 1, "LOW FREQ BAND"},
                                           BandCase{QueryForm::Mixed, 81, 5, "RLS 13-15K BAND"},
                                           BandCase{QueryForm::Mixed, 100, 2, "MID FREQ BAND"},
                                           BandCase{QueryForm::Mixed, 156, 3, "HIGH FREQ BAND"},
                                           BandCase{QueryForm::Mixed, 57, 0, ""},
                                           // A modem answering "S24=056": the code follows the "=".
                                           BandCase{QueryForm::AllTagged, 56, 1, "LOW FREQ BAND"},
                                           BandCase{QueryForm::AllTagged, 156, 3, "HIGH FREQ BAND"}));

struct FlowCase {
    int s3;
    int s11;
    bool checkFails;
    int16_t flowControl;
    int handshaking;
    Lines commands;  // between "ATS19=0" and "AT&W"
};

using StartupFlow = StartupTable<FlowCase>;

TEST_P(StartupFlow, SerialAndFlowRegistersChooseTheHandshake) {
    const FlowCase c = GetParam();
    dumpShows({{3, c.s3}, {11, c.s11}});
    if (c.checkFails) {
        // The first "AT" after the fixed registers goes unanswered.
        modem.onCommand(
            [fixed = false, dropped = false](const std::string& cmd) mutable -> std::optional<std::string> {
                fixed = fixed || cmd == "ATS19=0";
                if (!fixed || dropped || cmd != "AT") return std::nullopt;
                dropped = true;
                return "";
            });
    }
    run();

    EXPECT_EQ(between("ATS19=0", "AT&W"), c.commands);
    EXPECT_EQ(gFlowControl, c.flowControl);
    EXPECT_EQ(frmMain().MSComm1->handshaking(), c.handshaking);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupFlow,
    ::testing::Values(FlowCase{10, 3, false, 3, 1, {"AT", "AT", "ATS11=3"}},
                      FlowCase{136, 1, false, 0, 0, {"AT", "ATS11=0"}},  // RS-422 with echo: no check
                      FlowCase{138, 1, false, 0, 0, {"AT", "ATS11=0"}},
                      FlowCase{2, 1, false, 1, 2, {"AT", "AT", "ATS11=1"}},
                      FlowCase{130, 2, false, 2, 2, {"AT", "AT", "ATS11=2"}},
                      FlowCase{2, 4, false, 3, 1, {"AT", "AT", "ATS11=3"}},
                      FlowCase{2, 2, true, 0, 0, {"AT", "AT", "ATS11=0"}}));

struct BannerCase {
    int s9;
    modemsim::CoprocessorBanner banner;
    bool coprocessor;
    const char* remoteMayUse;  // lblbaud2
};

using StartupCoprocessor = StartupTable<BannerCase>;

TEST_P(StartupCoprocessor, OnlyTheExactBannerCountsAsTheCoprocessor) {
    const BannerCase c = GetParam();
    modem.setReg(9, c.s9);
    modem.options.banner = c.banner;
    run();

    EXPECT_EQ(between("ATS10=255", "ATS24?"), c.s9 == 1 ? Lines{} : Lines{"ATS9=1"});
    EXPECT_EQ(gLocalS09Flag, c.coprocessor);
    EXPECT_EQ(frmMain().lblbaud2->caption(), c.remoteMayUse);
    EXPECT_TRUE(welcomed());
}

using modemsim::CoprocessorBanner;
INSTANTIATE_TEST_SUITE_P(Banners, StartupCoprocessor,
                         ::testing::Values(BannerCase{1, CoprocessorBanner::Absent, true, "15360"},
                                           BannerCase{0, CoprocessorBanner::Exact, true, "15360"},
                                           BannerCase{0, CoprocessorBanner::Other, false, "2400"},
                                           BannerCase{0, CoprocessorBanner::Absent, false, "2400"}));

struct PacketCase {
    int s12;
    int32_t bytes;
    Lines commands;  // between "ATS10=255" and "ATS5=0"
};

using StartupPacket = StartupTable<PacketCase>;

TEST_P(StartupPacket, PacketCodeGivesTheTestPacketLength) {
    const PacketCase c = GetParam();
    modem.setReg(12, c.s12);
    run();

    EXPECT_EQ(between("ATS10=255", "ATS5=0"), c.commands);
    EXPECT_EQ(gPacketBytes, c.bytes);
    // A code written back has its reply taken at once: the band query still reads its own.
    EXPECT_EQ(frmMain().StatusBar1->panel(3), "LOW FREQ BAND");
}

INSTANTIATE_TEST_SUITE_P(Codes, StartupPacket,
                         ::testing::Values(PacketCase{0, 8, {"ATS24?"}}, PacketCase{7, 4096, {"ATS24?"}},
                                           PacketCase{9, 256, {"ATS12=003", "ATS24?"}}));

TEST_F(Startup, PacketCodeWrittenBackIsTheModemsToo) {
    modem.setReg(12, 9);
    run();
    EXPECT_EQ(modem.reg(12), 3);
}

struct RateCase {
    std::string s4;  // as the register dump shows it
    int upDown;
    int16_t stored;
};

using StartupRate = StartupTable<RateCase>;

TEST_P(StartupRate, BitRateRegisterSetsTheLocalRate) {
    const RateCase c = GetParam();
    std::string dump = modemsim::reply::registerDump(modem.registers());
    dump.replace(dump.find("S04=") + 4, 3, c.s4);
    answer("ATS?", dump);
    run();

    EXPECT_EQ(frmMain().UpDown2[0]->value(), c.upDown);
    EXPECT_EQ(gBaudIndex[1], c.stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, StartupRate,
                         ::testing::Values(RateCase{"012", 11, 11},
                                           RateCase{"x12", 1, 3},      // no number: the rate stays as it was
                                           RateCase{"014", 12, 12}));  // beyond the table: its last rate

struct SplashCase {
    double work;  // seconds the start-up work takes (here: the user at the comm-port window)
    double mainAt;
};

using StartupSplash = StartupTable<SplashCase>;

// No port in the settings store: the port cannot open, and the start-up ends at its port check.
TEST_P(StartupSplash, SplashLastsThreeSecondsOrUntilTheWorkIsDone) {
    const SplashCase c = GetParam();
    settings.save("KestrovinPC", "Comms", "CommPort", "");
    dialogs.expectModal("frmComm", [this, c](platform::Form& f) {
        clock.advance(c.work);
        f.Unload(platform::vbFormCode);
    });
    StartProgram();

    // Nothing after the port check takes time: the run ends as the main window was shown.
    EXPECT_NEAR(clock.monotonic(), c.mainAt, 0.01);
    EXPECT_EQ(dialogs.boxTexts(), (Lines{"Unable to Initialize PC Comm Port", "PC Comm Port Failure"}));
    EXPECT_EQ(dialogs.boxes()[1].style, platform::vbExclamation);
    EXPECT_EQ(dialogs.boxes()[1].title, "Kestrovin PC");
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_FALSE(frmSplashLoaded());
    EXPECT_TRUE(modem.transcript().hostLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Durations, StartupSplash,
                         ::testing::Values(SplashCase{0.0, 3.0}, SplashCase{1.5, 3.0}, SplashCase{5.0, 5.0}));

TEST_F(Startup, LocalRateAboveWhatTheRemoteCanReceiveFallsTo800) {
    modem.setReg(4, 12);          // index 11: 10240 bit/s
    modem.remote(7).regs[9] = 0;  // the remote unit has no coprocessor
    run();

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Local modem set to transmit high speed\r\nmodulation.  Remote modem is not DXQ-460\r\n"
              "series with coprocessor. Setting local to\r\n800 bits/sec");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbOKOnly);
    EXPECT_EQ(between("ATEC7,EQ", "Welcome"), (Lines{"ATO", "ATS4=5", "AT&W", "ATO"}));
    EXPECT_EQ(frmMain().UpDown2[0]->value(), 4);
    EXPECT_EQ(gBaudIndex[1], 4);
    EXPECT_EQ(modem.reg(4), 5);
    EXPECT_EQ(frmMain().lblbaud3->caption(), "2400");
    EXPECT_TRUE(welcomed());
}

TEST_F(Startup, RemoteRateAboveWhatTheLocalCanReceiveFallsTo800) {
    modem.setReg(9, 0);
    modem.options.banner = modemsim::CoprocessorBanner::Absent;
    modem.remote(7).regs[4] = 12;
    run();

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Remote modem set to transmit high speed\r\nmodulation.  Local modem is not DXQ-460\r\n"
              "series with coprocessor. Setting remote to\r\n800 bits/sec");
    EXPECT_EQ(between("ATEC7,EQ", "Welcome"), (Lines{"ATO", "atec7:ew4=5", "ATO"}));
    EXPECT_EQ(frmMain().UpDown2[1]->value(), 4);
    EXPECT_EQ(gBaudIndex[2], 4);
    EXPECT_EQ(modem.remote(7).regs[4], 5);
    EXPECT_TRUE(welcomed());
}

TEST_F(Startup, RemoteFallingSilentAtItsRateChangeStopsBeforeTheWelcome) {
    modem.setReg(9, 0);
    modem.options.banner = modemsim::CoprocessorBanner::Absent;
    modem.remote(7).regs[4] = 12;
    answer("atec7:ew4=5", std::string(kNoRemotePhrase) + kCrLf);
    dialogs.expectModal("frmIDSelect", [](platform::Form&) { frmIDSelect().cmdOK_Click(); });
    dialogs.expectModal("frmNoRemote", [](platform::Form&) { frmNoRemote().cmdOK_Click(); });
    StartProgram();

    EXPECT_EQ(between("ATEC7,EQ", "never"), (Lines{"ATO", "atec7:ew4=5", "ATO"}));
    EXPECT_EQ(frmMain().UpDown2[1]->value(), 11);  // the remote keeps its rate
    EXPECT_EQ(frmMain().lblbaud2->caption(), "");  // the limits are not shown
    EXPECT_FALSE(welcomed());
    EXPECT_TRUE(gOnLine);
}

// The last "AT" of the flow-control step must be answered whatever the check before it found.
TEST_F(Startup, SecondAtOfTheFlowControlStepUnansweredEndsTheProgram) {
    int ats = 0;
    modem.onCommand([&ats](const std::string& command) -> std::optional<std::string> {
        if (command == "AT" && ++ats == 3) return "";  // the probe's, the check's, then this one
        return std::nullopt;
    });
    dialogs.expectModal("frmNoLocal", [](platform::Form& f) { static_cast<FrmNoLocal&>(f).cmdExit_Click(); });
    EXPECT_THROW(StartProgram(), platform::ProgramEnded);
    EXPECT_EQ(ats, 3);
    EXPECT_EQ(sent().back(), "AT");
}

// Release tones only: the main window closes by code, through the exit warning and the end of the run.
TEST_F(Startup, ReleaseOnlyEndsTheRunThroughTheExitWarning) {
    dialogs.expectModal("frmIDSelect", [](platform::Form&) { frmIDSelect().cmdRelease->click(); });
    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK->click(); });
    StartProgram();

    EXPECT_FALSE(frmMainLoaded());
    EXPECT_EQ(between("ATT1", "never"), (Lines{"ATS13=003", "ATS11=000", "AT&W"}));
    EXPECT_EQ(modem.transcript().events().back().kind, TranscriptEvent::Kind::PortClose);
    EXPECT_TRUE(QFile::exists(ConfigFilePath()));
}

TEST_F(Startup, ModemFallingSilentMidwayEndsTheProgram) {
    answer("ATS5=0", "");
    dialogs.expectModal("frmNoLocal", [](platform::Form& f) { static_cast<FrmNoLocal&>(f).cmdExit_Click(); });
    EXPECT_THROW(StartProgram(), platform::ProgramEnded);
    EXPECT_EQ(sent().back(), "ATS5=0");
}

}  // namespace

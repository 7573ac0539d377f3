// The FSK tone tool against the simulated modem: opened from its menu item, its settings read and written,
// tone commands, transponding and auto-transponding on the virtual clock, and closing it at any moment.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include "release/frm_fsk_cmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/remote_status.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "release/fsk_tones.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kInvalidBox = "Invalid Turnaround Time Value";

class FskTool : public testing_support::SimFixture {
  protected:
    FskTool() {
        unit = &useRemote(7, modemsim::UnitType::Release);
        unit->listenHz = 7000;
        unit->replyKHz = 7.2;
        unit->rangeMetres = 1500;  // 2000 ms there and back
        InitGlobals();
        OpenCommPort();
        gRemoteId = 7;
        gRemoteFound = true;
        gRemoteTimeout = 7.0f;
        gRegText[7] = "010";
        frmMain().StatusBar1->setPanel(3, "LOW FREQ BAND");
        frmMain().StatusBar1->setPanel(2, "ON LINE");
        modem.setOnLine(true);
        gOnLine = true;
    }

    // Opens the tool from its menu item; `use` runs while it is open. Done closes it afterwards unless
    // `use` closed it. The window is handed over by reference: once closed, the slot would load a new one.
    void open(const std::function<void(FrmFSKCmd&)>& use) {
        dialogs.expectModal("frmFSKCmd", [use](platform::Form& f) {
            auto& w = static_cast<FrmFSKCmd&>(f);
            use(w);
            if (w.isLoaded()) w.DoneButton->click();
        });
        frmMain().mnuDiagFSKCmd_Click();
    }

    // The command lines the modem received from the index `from` on.
    Lines sentSince(size_t from) const {
        const Lines all = modem.commandsSent();
        return from < all.size() ? Lines(all.begin() + static_cast<long>(from), all.end()) : Lines{};
    }
    size_t sentCount() const { return modem.commandsSent().size(); }
    static std::string log(const FrmFSKCmd& w) { return w.Text1->text(); }

    modemsim::RemoteUnit* unit = nullptr;
};

// --- opening, lists and the settings read

TEST_F(FskTool, OpensInTheLowAndReleaseBandsAndReturnsOnLineUnlessReleaseOnly) {
    for (const char* band : {"RLS 7-10K BAND", "RLS 13-15K BAND", "LOW FREQ BAND"}) {
        for (bool releaseOnly : {false, true}) {
            frmMain().StatusBar1->setPanel(3, band);
            frmMain().RlsOnly = releaseOnly;
            const size_t before = sentCount();
            std::string closing;
            open([&](FrmFSKCmd& w) { closing = w.DoneButton->text().toStdString(); });
            EXPECT_EQ(closing, releaseOnly ? "Exit" : "Done") << band;
            Lines expected{"ATS51?", "ATS40?", "ATS7?"};
            if (!releaseOnly) expected.push_back("ATO");
            EXPECT_EQ(sentSince(before), expected) << band;
        }
    }
}

TEST_F(FskTool, LoadFillsTheListsAndShowsReleaseCommandsWhileOpen) {
    open([&](FrmFSKCmd& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Release Commands");
        EXPECT_EQ(w.VendorList->entryCount(), 1);
        EXPECT_EQ(w.VendorList->selectedCode(), 81);
        EXPECT_EQ(w.Frame1->title().toStdString(), "Quenvar Command Parameters");
        EXPECT_EQ(w.FrequencyList->entryCount(), 33);
        EXPECT_EQ(w.FrequencyList->selectedText(), "7.00");
        EXPECT_EQ(w.CommandList->entryCount(), 13);
        EXPECT_EQ(w.CommandList->selectedText(), "A");
        EXPECT_EQ(w.DurationList->entryCount(), 9);
        EXPECT_EQ(w.XDurationList->entryCount(), 58);
        EXPECT_EQ(w.DurationList->selectedText(), "8");
        EXPECT_EQ(w.TurnTimeList->text(), "15.0");
        EXPECT_EQ(w.XDurationList->selectedText(), "5.0");
        EXPECT_EQ(w.Status->caption(), "");
        EXPECT_EQ(w.AutoXButton->text().toStdString(), "Auto- Transpond");
        EXPECT_EQ(frmMain().StatusBar1->panel(2), "RELEASE COMMANDS");

        // Choosing the vendor again rebuilds its lists and selects their first entries anew.
        w.FrequencyList->setListIndex(5);
        w.CommandList->setListIndex(3);
        emit w.VendorList->activated(0);
        EXPECT_EQ(w.FrequencyList->selectedText(), "7.00");
        EXPECT_EQ(w.CommandList->selectedText(), "A");
        EXPECT_EQ(w.FrequencyList->entryCount(), 33);

        // Closing puts back the link state it found, though the modem is still in command mode.
        w.DoneButton->click();
        EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
        EXPECT_FALSE(modem.onLine());
    });
    EXPECT_TRUE(modem.onLine());
}

struct ReadCase {
    const char* name;
    int s51;
    int s40;
    int s7;
    const char* duration;
    const char* turnaround;
    const char* gate;
};

TEST_F(FskTool, SettingsReadShowDefaultsForValuesOutOfRangeAndWriteNothing) {
    const ReadCase cases[] = {
        {"lowest accepted", 4, 0, 7, "4", ".0", "3.5"},
        {"highest accepted", 12, 999, 64, "12", "99.9", "32.0"},
        {"too long and too wide", 20, 153, 65, "8", "15.3", "13.0"},
        {"too short", 3, 150, 6, "8", "15.0", "13.0"},
        {"13 s", 13, 150, 26, "8", "15.0", "13.0"},
    };
    for (const auto& c : cases) {
        modem.setReg(51, c.s51);
        modem.setReg(40, c.s40);
        modem.setReg(7, c.s7);
        const size_t before = sentCount();
        open([&](FrmFSKCmd& w) {
            EXPECT_EQ(w.DurationList->selectedText(), c.duration) << c.name;
            EXPECT_EQ(w.TurnTimeList->text(), c.turnaround) << c.name;
            EXPECT_EQ(w.XDurationList->selectedText(), c.gate) << c.name;
        });
        EXPECT_EQ(sentSince(before), (Lines{"ATS51?", "ATS40?", "ATS7?", "ATO"})) << c.name;
        EXPECT_EQ(modem.reg(51), c.s51) << c.name;
        EXPECT_EQ(modem.reg(7), c.s7) << c.name;
        modem.setOnLine(true);
    }
}

TEST_F(FskTool, SettingsAreWrittenOnlyWhenTheyChange) {
    modem.setReg(51, 8);
    open([&](FrmFSKCmd& w) {
        const size_t before = sentCount();
        w.DurationList->selectCode(8);
        EXPECT_TRUE(sentSince(before).empty());
        w.DurationList->selectCode(9);
        w.DurationList->selectCode(9);
        EXPECT_EQ(sentSince(before), (Lines{"ATS51*9"}));
        EXPECT_EQ(w.mToneDuration, 9);

        w.XDurationList->selectCode(10);
        w.XDurationList->selectCode(40);
        EXPECT_EQ(sentSince(before), (Lines{"ATS51*9", "ATS7=40"}));
    });
    EXPECT_EQ(modem.reg(51), 9);
    EXPECT_EQ(modem.reg(7), 40);
}

// A setting the list lacks shows as the default, but the modem goes by its own: the tone lasts what S51
// says and the modem listens for what S7 says, so the waits follow the modem, and picking the shown default
// writes it. An S7 outside the range a modem holds counts as the nearest end of it.
struct ModemSettingCase {
    const char* name;
    int s51;
    int s7;
    double unitMetres;  // the transponder's distance
    const char* report;
    double cycleSeconds;  // a transpond cycle's wait
};

TEST_F(FskTool, WaitsFollowTheModemsOwnToneDurationAndGate) {
    const ModemSettingCase cases[] = {
        {"S51 2", 2, 10, 1500, "   07.25 kHz: 1 pings, range = 1500m\r\n\r\n", 6.0},
        {"S51 3", 3, 10, 1500, "   07.25 kHz: 1 pings, range = 1500m\r\n\r\n", 6.0},
        {"S51 13", 13, 10, 1500, "   07.25 kHz: 1 pings, range = 1500m\r\n\r\n", 6.0},
        {"S51 20", 20, 10, 1500, "   07.25 kHz: 1 pings, range = 1500m\r\n\r\n", 6.0},
        {"S7 5: waited for as 7", 8, 5, 750, "   07.25 kHz: 1 pings, range = 0750m\r\n\r\n", 4.5},
        {"S7 65: a unit 20 s away", 8, 65, 15000, "   07.25 kHz: 1 pings, range = 15000m\r\n\r\n", 33.5},
        {"S7 140: a unit 20 s away", 8, 140, 15000, "   07.25 kHz: 1 pings, range = 15000m\r\n\r\n", 71.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modem.setReg(51, c.s51);
        modem.setReg(7, c.s7);
        unit->rangeMetres = c.unitMetres;
        const size_t before = sentCount();
        open([&](FrmFSKCmd& w) {
            w.mSuppressToneMsg = true;
            double start = clock.monotonic();
            w.SendButton->click();
            EXPECT_NEAR(clock.monotonic() - start, c.s51 + 1.0, 0.05);
            EXPECT_EQ(w.Status->caption(), "Tone sent");

            // Two cycles: each report holds its own cycle's reply, nothing of the one before.
            for (int cycle = 1; cycle <= 2; ++cycle) {
                start = clock.monotonic();
                w.XpndrButton->click();
                EXPECT_NEAR(clock.monotonic() - start, c.cycleSeconds, 0.05);
                EXPECT_TRUE(log(w).ends_with(c.report)) << log(w);
                EXPECT_EQ(log(w).find("No response"), std::string::npos) << log(w);
            }

            // The shown defaults, picked, become the modem's.
            w.DurationList->selectCode(kDefaultToneDuration);
            w.XDurationList->selectCode(kDefaultRangeGate);
            start = clock.monotonic();
            w.SendButton->click();
            EXPECT_NEAR(clock.monotonic() - start, kDefaultToneDuration + 1.0, 0.05);
        });
        Lines expected{"ATS51?", "ATS40?", "ATS7?", "AT%Q7000,A", "ATN7000", "ATN7000"};
        if (c.s51 != kDefaultToneDuration) expected.push_back("ATS51*8");
        if (c.s7 != kDefaultRangeGate) expected.push_back("ATS7=26");
        expected.insert(expected.end(), {"AT%Q7000,A", "ATO"});
        EXPECT_EQ(sentSince(before), expected);
        EXPECT_TRUE(modem.onLine());
        modem.setOnLine(true);
    }
}

// A setting whose reply carries no value is unknown: the shown default is written, so the modem does what
// the list says and the waits follow it.
TEST_F(FskTool, UnreadableSettingsAreReplacedByTheDefaultsWritten) {
    modem.setReg(51, 20);
    modem.setReg(7, 140);
    modem.answer("ATS51?", "S51=???\r\n");
    modem.answer("ATS7?", "ERROR\r\n");
    open([&](FrmFSKCmd& w) {
        EXPECT_EQ(w.DurationList->selectedText(), "8");
        EXPECT_EQ(w.XDurationList->selectedText(), "13.0");
        EXPECT_EQ(w.mToneDuration, 8);
        EXPECT_EQ(w.mRangeGate, 26);
        w.mSuppressToneMsg = true;
        const double start = clock.monotonic();
        w.SendButton->click();
        EXPECT_NEAR(clock.monotonic() - start, 9.0, 0.05);
        EXPECT_EQ(w.Status->caption(), "Tone sent");
    });
    EXPECT_EQ(modem.reg(51), 8);
    EXPECT_EQ(modem.reg(7), 26);
    EXPECT_FLOAT_EQ(gRemoteTimeout, 15.0f);
    const Lines sent = modem.commandsSent();
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 5),
              (Lines{"ATS51?", "ATS51*8", "ATS40?", "ATS7?", "ATS7=26"}));
}

TEST_F(FskTool, TurnaroundValidation) {
    struct Case {
        const char* typed;
        bool cancel;
        const char* shown;
        std::optional<std::string> written;
    };
    const Case cases[] = {
        {"12.34", false, "12.3", "ATS40*123"},
        {"12.3", false, "12.3", std::nullopt},
        {"99.9", false, "99.9", "ATS40*999"},
        {"99.95", true, "99.95", std::nullopt},
        {"-1", true, "-1", std::nullopt},
        {"7.5ms", false, "7.5", "ATS40*75"},
        {"", false, "0", "ATS40*0"},
        {"abc", false, "0", std::nullopt},
        {"1e999", true, "1e999", std::nullopt},
    };
    open([&](FrmFSKCmd& w) {
        for (const auto& c : cases) {
            w.TurnTimeList->setText(c.typed);
            const size_t boxes = dialogs.boxes().size();
            const size_t before = sentCount();
            EXPECT_EQ(w.TurnTimeList_Validate(), c.cancel) << c.typed;
            EXPECT_EQ(w.TurnTimeList->text(), c.shown) << c.typed;
            EXPECT_EQ(sentSince(before), c.written ? Lines{*c.written} : Lines{}) << c.typed;
            ASSERT_EQ(dialogs.boxes().size() - boxes, c.cancel ? 1u : 0u) << c.typed;
            if (c.cancel) {
                EXPECT_EQ(dialogs.boxes().back().text, kInvalidBox);
                EXPECT_EQ(dialogs.boxes().back().style, platform::vbOKOnly);
            }
        }
    });
    EXPECT_EQ(modem.reg(40), 0);
}

TEST_F(FskTool, TurnaroundReadAsZeroAndLeftUnchangedWritesNothing) {
    modem.setReg(40, 0);
    open([&](FrmFSKCmd& w) {
        EXPECT_EQ(w.TurnTimeList->text(), ".0");
        const size_t before = sentCount();
        EXPECT_FALSE(w.TurnTimeList_Validate());
        EXPECT_EQ(w.TurnTimeList->text(), "0");
        EXPECT_TRUE(sentSince(before).empty());
    });
}

TEST_F(FskTool, SilentLocalModemAtTheFirstReadEndsTheProgram) {
    modem.answer("ATS51?", "");
    dialogs.expectModal("frmNoLocal", [](platform::Form& f) { static_cast<FrmNoLocal&>(f).cmdExit_Click(); });
    EXPECT_THROW(frmMain().mnuDiagFSKCmd_Click(), platform::ProgramEnded);
    EXPECT_EQ(modem.commandsSent().back(), "ATS51?");
}

// --- the range gate

TEST_F(FskTool, GateIsReadFromTheModemNotFromAnotherModemsImage) {
    gRegText[7] = "030";  // a remote unit's S7, left by a search or a remote register read
    open([&](FrmFSKCmd& w) { EXPECT_EQ(w.mRangeGate, 10); });
    EXPECT_EQ(gRegText[7].str(), "030");  // reading alone changes nothing
}

TEST_F(FskTool, ChangedGateIsShownOnReopeningAndFollowedByTheRemoteTimeOut) {
    open([&](FrmFSKCmd& w) { w.XDurationList->selectCode(40); });
    EXPECT_FLOAT_EQ(gRemoteTimeout, 22.0f);
    EXPECT_EQ(gRegText[7].str(), "040");
    EXPECT_EQ(gRegValue[7], 40);
    modem.setOnLine(true);

    const size_t before = sentCount();
    open([&](FrmFSKCmd& w) { EXPECT_EQ(w.XDurationList->selectedText(), "20.0"); });
    EXPECT_EQ(sentSince(before), (Lines{"ATS51?", "ATS40?", "ATS7?", "ATO"}));
}

// With the gate raised to 20 s, the modem waits for a distant unit whose answer takes 14 s: the program must
// wait longer than the modem, not give up at the old time-out and misread what comes late.
TEST_F(FskTool, RaisedGateLetsTheProgramWaitForADistantRemote) {
    open([&](FrmFSKCmd& w) { w.XDurationList->selectCode(40); });
    unit->rangeMetres = 8000;  // 3.5 s in the units and 10.7 s there and back
    modem.setOnLine(true);
    GetRemoteStatus();
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().back().text, "Remote Modem Status has been Updated");
    EXPECT_TRUE(gRemoteFound);
}

// A gate reply garbled into an S7 no modem holds: the modem listens for as long as the nearest S7 it can
// hold, and the cycle waits for that, not for what the garbled text would give (500 s for "999").
TEST_F(FskTool, AGarbledGateIsWaitedForAsTheNearestAModemHolds) {
    struct Case {
        const char* reply;
        int s7;  // what the modem holds
        double cycleSeconds;
    };
    const Case cases[] = {{"S07=999\r\n", 140, 71.0}, {"S07=003\r\n", 7, 4.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        modem.setReg(7, c.s7);
        modem.answer("ATS7?", c.reply);
        open([&](FrmFSKCmd& w) {
            const double start = clock.monotonic();
            w.XpndrButton->click();
            EXPECT_NEAR(clock.monotonic() - start, c.cycleSeconds, 0.05);
            EXPECT_TRUE(log(w).ends_with("   07.25 kHz: 1 pings, range = 1500m\r\n\r\n")) << log(w);
        });
        modem.setOnLine(true);
    }
}

// --- tone commands

TEST_F(FskTool, ToneCommandWithItsNoticeAndStatus) {
    modem.setReg(51, 8);
    open([&](FrmFSKCmd& w) {
        w.FrequencyList->selectCode(12000);
        w.CommandList->setListIndex(2);
        std::vector<std::string> statusSeen;
        dialogs.answerBox(platform::vbNo);
        const double start = clock.monotonic();
        clock.after(0.5, [&] {
            statusSeen.push_back(w.Status->caption());
            EXPECT_FALSE(w.SendButton->isEnabled());
            EXPECT_FALSE(w.TurnTimeList->isEnabled());
        });
        w.SendButton->click();
        EXPECT_NEAR(clock.monotonic() - start, 9.0, 0.05);  // the tone's 8 s and one more
        EXPECT_EQ(modem.commandsSent().back(), "AT%Q12000,C");
        EXPECT_EQ(statusSeen, Lines{"Sending tone..."});
        EXPECT_EQ(w.Status->caption(), "Tone sent");
        EXPECT_EQ(w.Status->foreColor(), 0x008000u);
        EXPECT_TRUE(w.SendButton->isEnabled());

        // Answered No: the notice comes again; answered Yes: not again while the window is open.
        dialogs.answerBox(platform::vbYes);
        w.SendButton->click();
        w.SendButton->click();
    });
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    const auto& notice = dialogs.boxes().front();
    EXPECT_EQ(notice.style, platform::vbInformation | platform::vbYesNo);
    EXPECT_EQ(notice.text,
              "If this is a command to cause a release, use the Transpond or\r\n"
              "Auto-Transpond buttons to verify release and obtain ranges.\r\n"
              "If released, the remote unit will respond with multiple pings.\r\n\r\n"
              "Would you like to suppress this message from now on?");
    EXPECT_TRUE(unit->toneReleased == false);  // command C on 12 kHz is not this unit's

    // A new opening shows the notice again.
    modem.setOnLine(true);
    open([&](FrmFSKCmd& w) { w.SendButton->click(); });
    EXPECT_EQ(dialogs.boxes().size(), 3u);
}

TEST_F(FskTool, ToneReplyHoldingInvalidIsAnErrorOnlyInItsExactCase) {
    struct Case {
        const char* reply;
        const char* status;
        QRgb colour;
    };
    const Case cases[] = {
        {"Invalid Command\r\n", "Error sending tone", 0x800000},
        {"OK Invalid", "Error sending tone", 0x800000},
        {"invalid\r\n", "Tone sent", 0x008000},
        {"INVALID\r\n", "Tone sent", 0x008000},
    };
    open([&](FrmFSKCmd& w) {
        w.mSuppressToneMsg = true;
        for (const auto& c : cases) {
            modem.answer("AT%Q7000,A", c.reply);
            w.SendButton->click();
            EXPECT_EQ(w.Status->caption(), c.status) << c.reply;
            EXPECT_EQ(w.Status->foreColor(), c.colour) << c.reply;
            EXPECT_TRUE(w.DoneButton->isEnabled()) << c.reply;
        }
    });
}

TEST_F(FskTool, ToneReleasesTheUnitThatListensForIt) {
    unit->releaseCommand = 'A';
    open([&](FrmFSKCmd& w) {
        w.mSuppressToneMsg = true;
        w.SendButton->click();
        EXPECT_TRUE(unit->toneReleased);
        // Released, it answers the interrogation with several pings.
        w.XpndrButton->click();
        EXPECT_NE(log(w).find("   07.25 kHz: 3 pings, range = 1500m\r\n"), std::string::npos) << log(w);
    });
}

TEST_F(FskTool, SilentModemAfterAToneOrAnInterrogationEndsTheProgram) {
    struct Case {
        const char* line;
        void (FrmFSKCmd::*click)();  // the handler itself: the end of the program must not unwind through Qt
    };
    for (const Case& c :
         {Case{"AT%Q7000,A", &FrmFSKCmd::SendButton_Click}, Case{"ATN7000", &FrmFSKCmd::XpndrButton_Click}}) {
        open([&](FrmFSKCmd& w) {
            w.mSuppressToneMsg = true;
            modem.answer(c.line, "");
            dialogs.expectModal("frmNoLocal",
                                [](platform::Form& f) { static_cast<FrmNoLocal&>(f).cmdExit_Click(); });
            EXPECT_THROW((w.*c.click)(), platform::ProgramEnded) << c.line;
            EXPECT_EQ(modem.commandsSent().back(), c.line);
            EXPECT_FALSE(w.SendButton->isEnabled()) << c.line;  // the controls stay disabled
            w.Unload();
        });
        modem.setOnLine(true);
    }
}

// --- transponding

TEST_F(FskTool, TranspondOnceLogsTheInterrogationAndTheReport) {
    open([&](FrmFSKCmd& w) {
        w.FrequencyList->selectCode(7000);
        const double start = clock.monotonic();
        const double timeOfDay = clock.timeOfDay();
        w.XpndrButton->click();
        EXPECT_NEAR(clock.monotonic() - start, 6.0, 0.05);  // S7 = 10 half-seconds and one more
        EXPECT_EQ(modem.commandsSent().back(), "ATN7000");
        EXPECT_EQ(log(w), "[" + vb::FormatTime(timeOfDay) +
                              "]  interrogating @ 7.00 kHz\r\n"
                              "   07.25 kHz: 1 pings, range = 1500m\r\n\r\n");
        EXPECT_EQ(w.Status->caption(), "Done");
        EXPECT_EQ(w.Status->foreColor(), 0x008000u);
        EXPECT_TRUE(w.AutoXButton->isEnabled());

        // Nobody on the frequency: no response; the log keeps what it had.
        w.FrequencyList->selectCode(9000);
        w.XpndrButton->click();
        EXPECT_NE(log(w).find("@ 9.00 kHz\r\n   No response received!\r\n\r\n"), std::string::npos) << log(w);
    });
}

TEST_F(FskTool, AutoTranspondStoppedByTheUserEndsAfterTheRunningCycle) {
    open([&](FrmFSKCmd& w) {
        w.XDurationList->selectCode(64);  // 33 s a cycle
        const double start = clock.monotonic();
        struct Seen {
            std::string caption;
            bool enabled;
            std::string status;
        };
        std::vector<Seen> seen;
        const auto look = [&] {
            seen.push_back(
                {w.AutoXButton->text().toStdString(), w.AutoXButton->isEnabled(), w.Status->caption()});
        };
        clock.at(start + 40.0, [&] {
            look();
            EXPECT_FALSE(w.XpndrButton->isEnabled());
            w.AutoXButton->click();  // early in the second cycle
            look();
        });
        clock.at(start + 60.0, look);
        w.AutoXButton->click();
        EXPECT_NEAR(clock.monotonic() - start, 66.0, 0.1);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].caption, "Stop Auto Transpond");
        EXPECT_TRUE(seen[0].enabled);
        EXPECT_EQ(seen[0].status, "Transponding...");
        EXPECT_EQ(seen[1].caption, "Stopping...");
        EXPECT_FALSE(seen[1].enabled);
        EXPECT_EQ(seen[1].status, "Stopping...");
        EXPECT_EQ(seen[2].caption, "Stopping...");
        EXPECT_FALSE(seen[2].enabled);

        EXPECT_EQ(w.AutoXButton->text().toStdString(), "Auto Transpond");
        EXPECT_TRUE(w.AutoXButton->isEnabled());
        EXPECT_EQ(w.Status->caption(), "Done");
        EXPECT_FALSE(w.mAutoTranspond);
    });
    Lines interrogations;
    for (const auto& line : modem.commandsSent())
        if (line.rfind("ATN", 0) == 0) interrogations.push_back(line);
    EXPECT_EQ(interrogations, (Lines{"ATN7000", "ATN7000"}));
}

TEST_F(FskTool, AutoTranspondEndsAtAReplyHoldingInvalid) {
    int cycles = 0;
    modem.onCommand([&cycles](const std::string& command) -> std::optional<std::string> {
        if (command.rfind("ATN", 0) != 0 || ++cycles < 3) return std::nullopt;
        return "Invalid Command\r\n";
    });
    open([&](FrmFSKCmd& w) {
        w.AutoXButton->click();
        EXPECT_EQ(cycles, 3);
        EXPECT_EQ(w.Status->caption(), "Error sending ping");
        EXPECT_EQ(w.Status->foreColor(), 0x800000u);
        EXPECT_EQ(w.AutoXButton->text().toStdString(), "Auto Transpond");
        const std::string text = log(w);
        size_t reports = 0;
        for (size_t at = text.find("pings"); at != std::string::npos; at = text.find("pings", at + 1))
            ++reports;
        size_t pings = 0;
        for (size_t at = text.find("interrogating"); at != std::string::npos;
             at = text.find("interrogating", at + 1))
            ++pings;
        EXPECT_EQ(reports, 2u);
        EXPECT_EQ(pings, 3u);
        EXPECT_TRUE(text.ends_with("interrogating @ 7.00 kHz\r\n"));
    });
}

// --- closing the window while it waits

TEST_F(FskTool, ClosingDuringACycleStopsTheLoopAndTheOpenerGoesOnLine) {
    std::string logAtClose;
    FrmFSKCmd* window = nullptr;
    open([&](FrmFSKCmd& w) {
        window = &w;
        const double start = clock.monotonic();
        clock.at(start + 9.0, [&] {  // in the second cycle's wait
            logAtClose = log(w);
            w.Unload(platform::vbFormControlMenu);
            EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
        });
        w.AutoXButton->click();
        EXPECT_NEAR(clock.monotonic() - start, 12.0, 0.1);  // the wait finished; no third cycle
    });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(log(*window), logAtClose);  // the second cycle's report went nowhere
    EXPECT_EQ(window->AutoXButton->text().toStdString(), "Stop Auto Transpond");
    EXPECT_EQ(modem.commandsSent().back(), "ATO");
    EXPECT_TRUE(modem.onLine());
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    EXPECT_FALSE(frmFSKCmdLoaded());
}

TEST_F(FskTool, ClosingDuringAToneLetsItFinishAndShowsNothing) {
    open([&](FrmFSKCmd& w) {
        w.mSuppressToneMsg = true;
        clock.after(2.0, [&] { w.Unload(platform::vbFormControlMenu); });
        w.SendButton->click();
        EXPECT_EQ(w.Status->caption(), "Sending tone...");
        EXPECT_FALSE(w.SendButton->isEnabled());
    });
    EXPECT_EQ(modem.commandsSent().back(), "ATO");
    EXPECT_TRUE(gOnLine);
}

}  // namespace

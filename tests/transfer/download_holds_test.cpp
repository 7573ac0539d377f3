// A datalogger download holds the modem from its time window to its end: the release window beside it, F8
// and the time window's own Continue find the modem as the download keeps it.
#include <algorithm>
#include <functional>
#include <string>

#include "box_watch.h"
#include "config/frm_config.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/open_files.h"
#include "modem-sim/remote_unit.h"
#include "operations/frm_auto_con_res.h"
#include "platform/settings_store.h"
#include "release/frm_release.h"
#include "shell/frm_exit.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_dling.h"
#include "transfer/frm_emptydatalogger.h"
#include "transfer_fixture.h"

namespace transfer_test {
namespace {

constexpr int kLogBytes = 20000;

// An acoustic release, unit 7, with a full datalogger, and the release window open beside the main window
// with the confirmation switched off.
class DownloadBesideRelease : public TransferOnSim {
  protected:
    DownloadBesideRelease() {
        modemsim::RemoteUnit& release = useRemote(7, modemsim::UnitType::Release);
        release.releaseCode = 12345;
        release.log(binaryBytes(kLogBytes));
        gRemoteIsRelease = true;
        platform::SaveSetting("KestrovinPC", "NoShows", "frmReleaseConfirm", "1");
        ShowReleaseDialog();
    }

    void showTimeWindow() {
        main().mnuDataloggerDownload->trigger();
        ASSERT_TRUE(frmDLTimeLoaded() && frmDLTime().isVisible());
    }
    void startDownload() {
        showTimeWindow();
        fileDialogs.choose(path("unit7.log"));
        frmDLTime().Command1_Click();
        ASSERT_TRUE(gDownloadActive);
    }
    void pressSend(const char* code) {
        frmRelease().txtCode->setText(code);
        frmRelease().cmdSend_Click();
    }
    long releaseCommands() const { return timesSent("AT$R7,12345") + timesSent("AT$R7,999"); }
    void expectDownloadedWhole() {
        EXPECT_EQ(fileBytes(path("unit7.log")), binaryBytes(kLogBytes));
        EXPECT_EQ(dialogs.boxTexts(), (Lines{"Download Complete"}));
        EXPECT_FALSE(gDownloadActive);
        EXPECT_FALSE(ModemHoldOn());
        EXPECT_EQ(linkState(), "ON LINE");
        EXPECT_TRUE(commandLinesOnLine().empty());
    }
};

// Nothing else may start while the download runs: the release window's buttons are off and say why, and do
// nothing when pressed all the same; the stream reaches the file whole, and Send is back after it.
TEST_F(DownloadBesideRelease, TheReleaseWindowsButtonsDoNothingDuringTheDownload) {
    startDownload();
    run(5);
    EXPECT_FALSE(frmRelease().cmdSend->isEnabled());
    EXPECT_EQ(frmRelease().lblModemBusy->caption(), "The modem is busy with the datalogger download.");
    const size_t before = mark();
    pressSend("12345");
    frmRelease().cmdRange_Click();
    frmRelease().cmdStatus_Click();
    EXPECT_EQ(sentSince(before), Lines{});
    run(400);
    expectDownloadedWhole();
    EXPECT_EQ(releaseCommands(), 0);
    EXPECT_TRUE(frmRelease().cmdSend->isEnabled());
    EXPECT_EQ(frmRelease().lblModemBusy->caption(), "");
}

// While the time window holds the modem for its Continue, Send does nothing, right code or wrong: a wrong
// code's exchange would end on line, and a right one's wait would let Continue cross it.
TEST_F(DownloadBesideRelease, SendWhileTheTimeWindowHoldsTheModemDoesNothing) {
    for (const char* code : {"999", "12345"}) {
        SCOPED_TRACE(code);
        showTimeWindow();
        pressSend(code);
        EXPECT_EQ(releaseCommands(), 0);
        EXPECT_FALSE(modem.onLine());
        frmDLTime().Command2_Click();
        EXPECT_TRUE(gOnLine);
    }
    showTimeWindow();
    clock.after(1.0, [this] {
        fileDialogs.choose(path("unit7.log"));
        frmDLTime().Command1_Click();
    });
    pressSend("12345");
    run(400);
    expectDownloadedWhole();
    EXPECT_EQ(releaseCommands(), 0);
    EXPECT_EQ(std::count(dialogs.modals().begin(), dialogs.modals().end(), "frmNoLocal"), 0);
}

TEST_F(DownloadBesideRelease, F8DuringTheDownloadDoesNothing) {
    startDownload();
    run(5);
    const int escapes = escapesSent();
    main().Form_KeyDown(119, 0);
    main().Form_KeyDown(119, 0);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(escapesSent(), escapes);
    EXPECT_FALSE(gDiagCommandMode);
    EXPECT_FALSE(main().mnuDatalogger->isEnabled());
    run(400);
    expectDownloadedWhole();
}

// Continue pressed inside another exchange's wait: the download would cross that exchange.
TEST_F(DownloadBesideRelease, ContinueInsideAnotherWaitDoesNothing) {
    showTimeWindow();
    const size_t before = mark();
    clock.after(0.5, [] { frmDLTime().Command1_Click(); });
    {
        const WaitRunning someoneElsesWait;
        DelaySeconds(1.0f);
    }
    EXPECT_EQ(sentSince(before), Lines{});
    EXPECT_TRUE(frmDLTime().isVisible());
    EXPECT_FALSE(gDownloadActive);
}

// Should the modem be on line when Continue comes, whatever took it there, Continue takes it back to
// command mode before "at$bt", which on line would go to the unit as data.
TEST_F(DownloadBesideRelease, ContinueReachesTheModemInCommandMode) {
    showTimeWindow();
    {
        const HolderStep asTheTimeWindow(&frmDLTime());
        GoOnline();
    }
    ASSERT_TRUE(modem.onLine());
    fileDialogs.choose(path("unit7.log"));
    frmDLTime().Command1_Click();
    EXPECT_FALSE(modem.onLine());
    EXPECT_EQ(sent().back(), "at$bt7");
    run(400);
    expectDownloadedWhole();
}

}  // namespace
}  // namespace transfer_test

namespace transfer_test {
namespace {

// Closing the main window during a download and answering the exit warning with Cancel: the download goes
// on untouched to its end, and the predeployment register dialog, which reads the registers, opens after it.
TEST_F(DownloadBesideRelease, CancelInTheExitWarningLetsTheDownloadEndFirst) {
    gConfigTarget = 1;
    startDownload();
    run(5);
    const size_t before = mark();
    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdCancel_Click(); });
    main().Unload(platform::vbFormControlMenu);
    ASSERT_TRUE(frmMainLoaded());
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(sentSince(before), Lines{});
    run(10);
    EXPECT_TRUE(gDownloadActive);
    EXPECT_TRUE(main().Timer1->enabled());

    run(400);
    EXPECT_EQ(fileBytes(path("unit7.log")), binaryBytes(kLogBytes));
    EXPECT_EQ(dialogs.boxTexts(), (Lines{"Download Complete"}));
    EXPECT_FALSE(ModemHoldOn());
    EXPECT_FALSE(HeldActionsPending());
    EXPECT_EQ(sentSince(before), (Lines{"ATO", "ATS?"}));
    ASSERT_TRUE(frmConfigLoaded());
    EXPECT_TRUE(frmConfig().isVisible());
    EXPECT_EQ(gConfigTarget, 3);
    EXPECT_TRUE(commandLinesOnLine().empty());
}

// A window standing in command mode for its OK (left open while another exchange ended on line) sends
// nothing when its OK comes during the download: the download returns the link at its end.
TEST_F(DownloadBesideRelease, AWindowWaitingForItsOkSendsNothingDuringTheDownload) {
    struct Case {
        const char* window;
        std::function<void()> show;
        std::function<void()> ok;
    };
    const Case cases[] = {
        {"frmEmptydatalogger", [] { frmEmptydatalogger().Show(); },
         [] { frmEmptydatalogger().Command1_Click(); }},
        {"frmAutoConRes", [] { frmAutoConRes().Show(); }, [] { frmAutoConRes().Command1_Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.show();
        startDownload();
        run(5);
        const size_t before = mark();
        c.ok();
        EXPECT_EQ(sentSince(before), Lines{});
        EXPECT_FALSE(main().mnuDatalogger->isEnabled());
        EXPECT_TRUE(gDownloadActive);
        run(400);
        expectDownloadedWhole();
        EXPECT_EQ(sentSince(before), Lines{"ATO"});
        dialogs = testing_support::ScriptedDialogs();
    }
    // Not during a hold, the OK is the window's own exchange.
    frmEmptydatalogger().Show();
    EnterCommandMode();
    const size_t strays = StrayCommands().size();  // the test's own escape
    frmEmptydatalogger().Command1_Click();
    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_EQ(StrayCommands().size(), strays);
}

// The download's hold lasts through its own end, the box included: a Cancel held meanwhile runs after it.
TEST_F(DownloadBesideRelease, AHoldKeepsWhatItHeldUntilAfterItsBox) {
    startDownload();
    run(5);
    frmRelease().cmdCancel_Click();  // held: the modem is the download's
    EXPECT_TRUE(frmRelease().isVisible());
    long atosDuringTheBox = -1;
    bool releaseOpenDuringTheBox = false;
    {
        const testing_support::BoxWatch watch(dialogs, [&] {
            atosDuringTheBox = timesSent("ATO");
            releaseOpenDuringTheBox = frmReleaseLoaded() && frmRelease().isVisible();
        });
        run(400);
    }
    EXPECT_EQ(atosDuringTheBox, timesSent("ATO") - 1);
    EXPECT_TRUE(releaseOpenDuringTheBox);
    EXPECT_FALSE(frmReleaseLoaded() && frmRelease().isVisible());
    EXPECT_FALSE(HeldActionsPending());
    expectDownloadedWhole();
}

// However a download ends, complete, aborted or stopped by a failed write, it gives the modem back, and
// what was held meanwhile runs.
TEST_F(DownloadBesideRelease, EveryEndOfADownloadGivesItsHoldBack) {
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"complete", [] {}},
        {"aborted", [] { frmDLing().cmdAbort_Click(); }},
        {"a failed write",
         [] {
             open_files::Close(open_files::kDownloadFile);
             ASSERT_TRUE(open_files::Open(open_files::kDownloadFile, "/dev/full"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        startDownload();
        run(20);
        int heldRan = 0;
        ASSERT_TRUE(HoldWhileModemBusy([&heldRan] { ++heldRan; }));
        c.end();
        run(600);
        EXPECT_FALSE(gDownloadActive);
        EXPECT_FALSE(ModemHoldOn());
        EXPECT_EQ(heldRan, 1);
        EXPECT_EQ(linkState(), "ON LINE");
        dialogs = testing_support::ScriptedDialogs();
    }
}

}  // namespace
}  // namespace transfer_test

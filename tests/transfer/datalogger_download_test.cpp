// Downloading the remote datalogger: the count, the estimate, the file and every way a download ends.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "box_watch.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "modem-sim/remote_unit.h"
#include "modem-sim/replies.h"
#include "platform/mouse_pointer.h"
#include "shell/frm_no_remote.h"
#include "transfer/capture.h"
#include "transfer/download_estimate.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_dling.h"
#include "transfer/frm_emptydatalogger.h"
#include "transfer/remote_buffer.h"
#include "transfer_fixture.h"
#include "window_place.h"

namespace transfer_test {
namespace {

using modemsim::CountReplyForm;
using modemsim::DownloadFault;

// How long the line must be quiet after a stop: a kilobyte at the unit's 800 bit/s and the remote time-out.
constexpr double kQuietSeconds = 1024 * 8 / 800.0 + 7.0;

constexpr const char* kUnreadable =
    "The number of bytes in the remote buffer could not be read. Nothing has been downloaded.";

class Download : public TransferOnSim {
  protected:
    void chooseDownload() { main().mnuDataloggerDownload->trigger(); }
    // The menu item, Continue, and the file: the download is running when it returns.
    void startInto(const std::string& file) {
        chooseDownload();
        ASSERT_TRUE(frmDLTimeLoaded() && frmDLTime().isVisible());
        fileDialogs.choose(file);
        frmDLTime().Command1_Click();
    }
    bool dlingShown() { return frmDLingLoaded() && frmDLing().isVisible(); }
    // The width the download window takes once its layout has caught up with its lines, as on a screen.
    static int shownWidth() {
        frmDLing().layout()->activate();
        return frmDLing().width();
    }
    // When the program last sent `line`; -1 when it never did.
    double lastSent(const std::string& line) const {
        const auto& events = modem.transcript().events();
        const auto sent =
            std::find_if(events.rbegin(), events.rend(), [&](const modemsim::TranscriptEvent& e) {
                return e.kind == modemsim::TranscriptEvent::Kind::HostLine && e.text == line;
            });
        return sent == events.rend() ? -1 : sent->time;
    }
    // When the program last sent "ATO", and when the modem last sent anything before it.
    double atoTime() const { return lastSent("ATO"); }
    double lastModemByteTime() const {
        double last = -1;
        for (const modemsim::TranscriptEvent& e : modem.transcript().events())
            if (e.kind == modemsim::TranscriptEvent::Kind::ModemSent && e.time < atoTime()) last = e.time;
        return last;
    }
    // The box after an abort that saved `saved` of `count` bytes in `file` and dropped `dropped` after it.
    static std::string abortedBox(size_t saved, long count, const std::string& file, size_t dropped) {
        return "Download aborted. " + std::to_string(saved) + " of " + std::to_string(count) +
               " bytes were saved in\r\n" + file + "\r\n" + std::to_string(dropped) +
               " bytes that arrived after the download stopped were not saved.";
    }
    void closeByTitleBar(platform::Form& window) {
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
    }
};

// --- the count, as the reply gives it

struct CountCase {
    const char* name;
    CountReplyForm form;
    long bytes;
    int32_t stored;  // gRemoteBufferBytes afterwards (99 before)
    int gauge;
    enum Outcome { Estimate, Empty, Unreadable } outcome;
};

class CountReplies : public Download, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountReplies, DecideWhetherADownloadCanGoOn) {
    const CountCase& c = GetParam();
    unit().log(std::string(static_cast<size_t>(c.bytes), 'x'));
    unit().countReply = c.form;
    gRemoteBufferBytes = 99;
    main().ProgressBar2->setValue(60);
    chooseDownload();

    EXPECT_EQ(gRemoteBufferBytes, c.stored);
    EXPECT_EQ(main().ProgressBar2->value(), c.gauge);
    EXPECT_EQ(frmDLTimeLoaded() && frmDLTime().isVisible(), c.outcome == CountCase::Estimate);
    EXPECT_EQ(frmEmptydataloggerLoaded() && frmEmptydatalogger().isVisible(), c.outcome == CountCase::Empty);
    if (c.outcome == CountCase::Unreadable) {
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].text, kUnreadable);
        EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
        EXPECT_EQ(sent(), (Lines{"ATO", "AT$BN7", "ATO"}));
        EXPECT_EQ(linkState(), "ON LINE");
    } else {
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_EQ(sent(), (Lines{"ATO", "AT$BN7"}));  // the modem waits in command mode for the user
    }
    EXPECT_TRUE(fileDialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CountReplies,
    ::testing::Values(
        CountCase{"Count", CountReplyForm::Normal, 5000, 5000, 4, CountCase::Estimate},
        CountCase{"Full", CountReplyForm::Normal, 720896, 720896, 100, CountCase::Estimate},
        CountCase{"Empty", CountReplyForm::Normal, 0, 0, 0, CountCase::Empty},
        CountCase{"NoEquals", CountReplyForm::NoEquals, 5000, 99, 0, CountCase::Unreadable},
        // A number that is no count leaves the count and the gauge as they were.
        CountCase{"NoDigits", CountReplyForm::NoDigits, 5000, 99, 60, CountCase::Unreadable},
        CountCase{"Negative", CountReplyForm::Negative, 5000, 99, 60, CountCase::Unreadable},
        // 12345 read as 1245 would end the download as complete with most of it unsaved.
        CountCase{"BlankInDigits", CountReplyForm::BlankInDigits, 12345, 99, 60, CountCase::Unreadable},
        CountCase{"AboveCapacity", CountReplyForm::AboveCapacity, 5000, 720897, 100, CountCase::Unreadable}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(BufferCountText, OnlyDigitsEndingTheNumberMakeACount) {
    struct Case {
        const char* reply;
        std::optional<int32_t> count;
    };
    const Case cases[] = {
        {"\r\nBYTES=0000012345\r\n", 12345},
        {"=0000000000", 0},
        {"=  42 ", 42},
        {"=0000012345", 12345},
        {"=00000123X5", std::nullopt},
        {"=12.5", std::nullopt},
        {"=-000000005", std::nullopt},
        {"=", std::nullopt},
        {"0000012345", std::nullopt},
        {"=0000720897", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBufferCount(c.reply, 720896).count, c.count) << c.reply;
}

// A reply whose number is no count of bytes is refused whole: nothing stored, the gauge as it was, and no
// number for the message to show.
TEST(BufferCountText, ANumberThatIsNoCountIsRefused) {
    struct Case {
        const char* reply;
        bool refused;
        double shown;
    };
    const Case cases[] = {
        {"\r\nBYTES=0000012 45\r\n", true, 0},
        {"\r\nBYTES=00000 1245\r\n", true, 0},
        {"\r\nBYTES=-000000090\r\n", true, 0},
        {"\r\nBYTES=00000012.5\r\n", true, 0},
        {"\r\nBYTES=1E99999999\r\n", true, 0},
        {"\r\nBYTES=\r\n", true, 0},
        {"\r\nBYTES=42 X\r\n", true, 0},
        // Without "=", the number the reply starts with is shown, when it can be a number of bytes.
        {"-90 BYTES\r\n", true, 0},
        {"1E999\r\n", true, 0},
        {"12.5\r\n", true, 0},
        {"OK\r\n", false, 0},
        // A line end or blanks may follow the digits; the next line is not the count's.
        {"\r\nBYTES=0000012345\r\n", false, 12345},
        {"=  42  \r\n7", false, 42},
    };
    for (const Case& c : cases) {
        const BufferCountReply read = ReadBufferCount(c.reply, 720896);
        EXPECT_EQ(read.refused, c.refused) << c.reply;
        if (c.refused) {
            EXPECT_FALSE(read.stored || read.fillPercent || read.count) << c.reply;
        } else {
            EXPECT_EQ(read.shown, c.shown) << c.reply;
        }
    }
}

// --- the estimate

TEST(DownloadEstimate, WorkedValues) {
    gBaudRates = {140, 300, 600, 800, 1066, 1200, 2400, 2560, 5120, 7680, 10240, 15360};  // also run alone
    struct Case {
        int32_t count;
        int16_t rateIndex;
        const char* hours;
        const char* minutes;
    };
    const Case cases[] = {
        {720896, 7, " 0", " 40"},   // 2402.99 s at 2400 bit/s
        {100000, 2, " 0", " 44"},   // 2666.67 s at 300 bit/s
        {1620000, 7, " 1", " 30"},  // 5400 s
        {100, 12, " 0", "<1"},      // at 15360 bit/s
        {9000, 7, " 0", "<1"},      // 30 s: half a minute rounds to even
        {26700, 7, " 0", " 1"},     // 89 s
        {5000, 13, "?", "?"},       // no rate to tell the time by
        {1079700, 7, " 1", " 0"},   // 3599 s: 59.98 minutes round up to the next hour
        {2159880, 7, " 2", " 0"},   // 7199.6 s
    };
    for (const Case& c : cases) {
        const DownloadEstimate e = EstimateDownload(c.count, c.rateIndex);
        EXPECT_EQ(e.hoursText, c.hours) << c.count << " at index " << c.rateIndex;
        EXPECT_EQ(e.minutesText, c.minutes) << c.count << " at index " << c.rateIndex;
    }
    EXPECT_NEAR(EstimateDownload(720896, 7).seconds, 2402.99, 0.01);
}

TEST_F(Download, TheTimeWindowShowsCountAndTime) {
    unit().log(std::string(5400, 'x'));  // 54 s at 800 bit/s
    chooseDownload();
    FrmDLTime& w = frmDLTime();
    EXPECT_EQ(w.windowTitle().toStdString(), "Datalogger Download Time");
    EXPECT_EQ(w.Label5->caption(), "There are  5400 Bytes Stored");
    EXPECT_EQ(w.Label1->caption(), " 0");
    EXPECT_EQ(w.Label3->caption(), " 1");
    EXPECT_DOUBLE_EQ(gDownloadSeconds, 54.0);
    EXPECT_EQ(w.Command1->text().toStdString(), "Continue");
    EXPECT_EQ(w.Command2->text().toStdString(), "Cancel");
}

// --- the time window and the notice return the modem on line however they close

TEST_F(Download, CancelAndTheCloseBoxOfTheTimeWindowReturnOnLine) {
    unit().log("abc");
    chooseDownload();
    frmDLTime().Command2_Click();
    EXPECT_EQ(sentSince(2), (Lines{"ATO"}));
    chooseDownload();
    closeByTitleBar(frmDLTime());
    EXPECT_EQ(sentSince(3), (Lines{"AT$BN7", "ATO"}));
    EXPECT_EQ(linkState(), "ON LINE");
    EXPECT_TRUE(fileDialogs.shown().empty());
}

TEST_F(Download, TheEmptyNoticeReturnsOnLineByOkOrItsCloseBox) {
    chooseDownload();
    frmEmptydatalogger().Command1_Click();
    EXPECT_EQ(sentSince(2), (Lines{"ATO"}));
    EXPECT_TRUE(frmEmptydataloggerLoaded());
    chooseDownload();
    EXPECT_EQ(platform::mousePointer(), platform::Pointer::Default);  // also at its second showing
    closeByTitleBar(frmEmptydatalogger());
    EXPECT_EQ(sentSince(3), (Lines{"AT$BN7", "ATO"}));
    EXPECT_FALSE(frmEmptydatalogger().isVisible());
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(Download, CancelledDialogTouchesNoFileAndNeverTakesAnEarlierName) {
    unit().log("abc");
    fileDialogs.choose(path("captured.log"));
    main().mnuTransferCapture->trigger();
    main().mnuTransferCapture->trigger();
    chooseDownload();
    fileDialogs.cancel();
    frmDLTime().Command1_Click();
    EXPECT_EQ(fileDialogs.shown().back().fileName, path("captured.log"));
    EXPECT_EQ(timesSent("at$bt7"), 0);
    EXPECT_FALSE(gDLDownload);
    EXPECT_FALSE(open_files::IsOpen(open_files::kDownloadFile));
    EXPECT_FALSE(dlingShown());
    EXPECT_EQ(linkState(), "ON LINE");
}

// --- downloads

TEST_F(Download, CompleteFileHoldsEveryByteInOrder) {
    const std::string logged = binaryBytes(5000);
    unit().log(logged);
    startInto(path("unit7.log"));

    const platform::FileDialogRequest& shown = fileDialogs.shown().back();
    EXPECT_EQ(shown.title, "DataLogger file");
    EXPECT_EQ(shown.filter, "Log files (*.log) |*.log | All Files (*.*) | *.*");
    EXPECT_EQ(shown.flags,
              platform::cdlOFNOverwritePrompt | platform::cdlOFNHideReadOnly | platform::cdlOFNPathMustExist);
    EXPECT_EQ(sent().back(), "at$bt7");
    EXPECT_TRUE(dlingShown());
    EXPECT_EQ(frmDLing().Label1->caption(), " Downloading 5000 bytes");
    EXPECT_EQ(frmDLing().ProgressBar1->maximum(), 5000);
    EXPECT_FALSE(frmDLing().closeBoxEnabled());
    EXPECT_TRUE(main().Timer1->enabled());
    EXPECT_TRUE(main().txtInput->isEnabled());
    EXPECT_FALSE(gOnLine);  // typed keys are not sent
    EXPECT_FALSE(main().mnuDatalogger->isEnabled());
    EXPECT_EQ(linkState(), "WAITING FOR RESPONSE");

    run(20);
    EXPECT_GT(frmDLing().ProgressBar1->value(), 0);
    EXPECT_LT(frmDLing().ProgressBar1->value(), 5000);
    run(120);

    EXPECT_EQ(fileBytes(path("unit7.log")), logged);
    EXPECT_EQ(dialogs.boxTexts(), (Lines{"Download Complete"}));
    EXPECT_FALSE(gDLDownload);
    EXPECT_FALSE(gDownloadActive);
    EXPECT_FALSE(dlingShown());
    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_EQ(linkState(), "ON LINE");
    EXPECT_EQ(gFileName, path("unit7.log"));
}

TEST_F(Download, TheWindowSystemPlacesTheDownloadWindow) {
    unit().log(binaryBytes(5000));
    startInto(path("unit7.log"));
    ASSERT_TRUE(dlingShown());
    testing_support::ExpectPlacedByTheSystem(frmDLing());
    run(140);
    EXPECT_EQ(dialogs.boxTexts(), (Lines{"Download Complete"}));
}

TEST_F(Download, AnOldFileIsReplaced) {
    writeFile(path("old.log"), std::string(9000, 'o'));
    unit().log("fresh");
    startInto(path("old.log"));
    run(30);
    EXPECT_EQ(fileBytes(path("old.log")), "fresh");
}

TEST_F(Download, MoreThanTheCountEndsItAndKeepsEveryByte) {
    unit().log(binaryBytes(1000));
    unit().downloadFault = DownloadFault::Overshoot;
    startInto(path("over.log"));
    run(60);
    EXPECT_EQ(fileBytes(path("over.log")), binaryBytes(1000) + "EXTRA");
    EXPECT_EQ(dialogs.boxTexts(), (Lines{"Download Complete"}));
    EXPECT_FALSE(dlingShown());
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(Download, AStalledDownloadIsEndedByAbortKeepingWhatArrived) {
    unit().log(binaryBytes(5000));
    unit().downloadFault = DownloadFault::StopsPartWay;
    unit().downloadStopAfter = 2000;
    startInto(path("stalled.log"));
    run(600);
    EXPECT_TRUE(gDownloadActive);
    EXPECT_TRUE(dlingShown());

    frmDLing().cmdAbort_Click();
    EXPECT_EQ(fileBytes(path("stalled.log")), binaryBytes(2000));
    EXPECT_FALSE(open_files::IsOpen(open_files::kDownloadFile));
    // The line has long been quiet, but the quiet time counts from the Abort.
    run(kQuietSeconds - 0.5);
    EXPECT_TRUE(gDownloadActive);
    run(1);

    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Abort the datalogger download?\r\nThe bytes received so far stay in the file.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbQuestion | platform::vbOKCancel);
    EXPECT_EQ(dialogs.boxes()[1].text,
              "Download aborted. 2000 of 5000 bytes were saved in\r\n" + path("stalled.log") +
                  "\r\n0 bytes that arrived after the download stopped were not saved.");
    EXPECT_FALSE(gDLDownload);
    EXPECT_FALSE(gDownloadActive);
    EXPECT_FALSE(dlingShown());
    EXPECT_FALSE(ModemHoldOn());
    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_EQ(linkState(), "ON LINE");
}

// The unit goes on sending its log after Abort (nothing stops it): the download keeps the modem until the
// last byte has come, writes none of it, and only then goes on line, so the next command's reply is not
// read out of the log.
TEST_F(Download, AbortWhileTheUnitStillSendsKeepsTheModemUntilItHasStopped) {
    unit().rangeMetres = 800;
    unit().log(binaryBytes(20000));
    startInto(path("cut.log"));
    run(20);
    frmDLing().cmdAbort_Click();
    const std::string saved = fileBytes(path("cut.log"));
    ASSERT_GT(saved.size(), 0u);
    ASSERT_LT(saved.size(), 20000u);
    EXPECT_EQ(saved, binaryBytes(saved.size()));

    const auto stillHeld = [this] {
        EXPECT_TRUE(gDownloadActive);
        EXPECT_TRUE(ModemHoldOn());
        EXPECT_FALSE(modem.onLine());
        EXPECT_EQ(timesSent("ATO"), 1);  // the transfer's own, before "AT$BN7"
        EXPECT_FALSE(main().mnuDatalogger->isEnabled());
        EXPECT_FALSE(frmDLing().cmdAbort->isEnabled());
        EXPECT_TRUE(frmDLing().lblStopped->isVisible());
    };
    stillHeld();
    EXPECT_EQ(frmDLing().Label1->caption(), "Download aborted.");
    run(60);
    stillHeld();
    EXPECT_EQ(fileBytes(path("cut.log")), saved);
    const std::string arriving = frmDLing().lblStopped->caption();
    EXPECT_NE(arriving, "Waiting for the remote unit to stop sending: 0 bytes arrived since, not saved.");

    run(400);
    ASSERT_FALSE(gDownloadActive);
    EXPECT_EQ(dialogs.boxTexts().back(),
              "Download aborted. " + std::to_string(saved.size()) + " of 20000 bytes were saved in\r\n" +
                  path("cut.log") + "\r\n" + std::to_string(20000 - saved.size()) +
                  " bytes that arrived after the download stopped were not saved.");
    EXPECT_EQ(fileBytes(path("cut.log")), saved);
    EXPECT_FALSE(ModemHoldOn());
    EXPECT_EQ(linkState(), "ON LINE");
    EXPECT_TRUE(commandLinesOnLine().empty());

    main().mnuAccCommRange->trigger();
    EXPECT_EQ(dialogs.boxTexts().back(), "Range to Remote Modem 7 = 800.0 m");
}

// A unit whose stream breaks off after the abort: the quiet line ends the wait, not the count. The quiet
// time holds the remote time-out, which an S7 text garbled on the link can only stretch to a unit's longest
// (72 s), not to minutes or hours with the program locked.
struct QuietCase {
    const char* name;
    const char* s7Text;  // as the register dump gave it
    double timeout;
};

class QuietLine : public Download, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietLine, AfterAbortAQuietLineEndsTheWait) {
    gRemoteTimeout = RemoteTimeoutFromS7(vb::CInt(vb::Val(GetParam().s7Text)));
    unit().log(binaryBytes(20000));
    unit().downloadFault = DownloadFault::StopsPartWay;
    unit().downloadStopAfter = 3000;
    startInto(path("broken.log"));
    run(20);
    frmDLing().cmdAbort_Click();
    const double abortedAt = clock.monotonic();
    while (gDownloadActive && clock.monotonic() < abortedAt + 600) run(0.2);
    ASSERT_FALSE(gDownloadActive);
    const double lastByte = lastModemByteTime();
    const double quiet = 1024 * 8 / 800.0 + GetParam().timeout;
    EXPECT_GE(atoTime() - lastByte, quiet);
    EXPECT_LT(atoTime() - lastByte, quiet + 1.0);
    const std::string saved = fileBytes(path("broken.log"));
    EXPECT_EQ(dialogs.boxTexts().back(),
              "Download aborted. " + std::to_string(saved.size()) + " of 20000 bytes were saved in\r\n" +
                  path("broken.log") + "\r\n" + std::to_string(3000 - saved.size()) +
                  " bytes that arrived after the download stopped were not saved.");
}

INSTANTIATE_TEST_SUITE_P(S7Texts, QuietLine,
                         ::testing::Values(QuietCase{"Ten", "010", 7.0},
                                           QuietCase{"NineNineNine", "999", 72.0},
                                           QuietCase{"OneE9", "1E9", 72.0}),
                         [](const auto& param) { return std::string(param.param.name); });

// An Abort before the unit's first packet has come (its pieces are long on their way): the silence before
// the Abort says nothing about whether the unit has stopped, so the wait lasts until its packets have come,
// and the link goes on line after them, not into them.
TEST_F(Download, AnAbortBeforeTheFirstPacketWaitsForTheUnitsPackets) {
    gRemoteTimeout = RemoteTimeoutFromS7(vb::CInt(vb::Val("-99")));
    unit().log(binaryBytes(3000));
    unit().downloadChunkBytes = 2000;  // the first piece comes 24 s after "at$bt"
    startInto(path("early.log"));
    const double firstPiece = lastSent("at$bt7") + 3.5 + 2 * 500 / 1500.0 + 2000 / 100.0;
    run(firstPiece - 2.0 - clock.monotonic());
    ASSERT_EQ(fileBytes(path("early.log")), "");
    frmDLing().cmdAbort_Click();
    const double abortedAt = clock.monotonic();
    while (gDownloadActive && clock.monotonic() < abortedAt + 600) run(0.2);
    ASSERT_FALSE(gDownloadActive);
    EXPECT_EQ(dialogs.boxTexts().back(), abortedBox(0, 3000, path("early.log"), 3000));
    EXPECT_GT(atoTime(), firstPiece);
    EXPECT_EQ(fileBytes(path("early.log")), "");
    EXPECT_TRUE(commandLinesOnLine().empty());
    EXPECT_EQ(linkState(), "ON LINE");
}

// The wait after Abort ends on the count only once its last byte has come, and its deadline is sized at the
// unit's own rate, whatever the local modem's, and whatever the remote time-out holds: the box counts every
// byte the unit still sent as dropped.
struct WaitCase {
    const char* name;
    long logBytes;
    std::function<void(modemsim::RemoteUnit&)> beforeStart;
    std::function<void()> beforeAbort;
};

class AfterAbort : public Download, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(AfterAbort, TheWaitLastsUntilTheUnitHasSentItsLastByte) {
    const WaitCase& c = GetParam();
    unit().log(binaryBytes(static_cast<size_t>(c.logBytes)));
    c.beforeStart(unit());
    startInto(path("cut.log"));
    run(40);
    c.beforeAbort();
    frmDLing().cmdAbort_Click();
    const size_t saved = fileBytes(path("cut.log")).size();
    ASSERT_GT(saved, 0u);
    ASSERT_LT(saved, static_cast<size_t>(c.logBytes));
    const double abortedAt = clock.monotonic();
    while (gDownloadActive && clock.monotonic() < abortedAt + 1000) run(0.2);
    ASSERT_FALSE(gDownloadActive);
    EXPECT_EQ(dialogs.boxTexts().back(),
              abortedBox(saved, c.logBytes, path("cut.log"), static_cast<size_t>(c.logBytes) - saved));
    EXPECT_EQ(linkState(), "ON LINE");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, AfterAbort,
    ::testing::Values(
        // The last packet carries the count's last byte alone, in pieces of its own after the one before.
        WaitCase{"LastPacketHoldsOneByte", 4001, [](modemsim::RemoteUnit& u) { u.downloadChunkBytes = 10; },
                 [] {}},
        // A local modem far faster than the unit: at its rate the deadline would come long before the end.
        WaitCase{"UnitFarSlowerThanTheLocalModem", 6000,
                 [](modemsim::RemoteUnit& u) {
                     u.regs[4] = 3;  // 300 bit/s
                     gBaudIndex[2] = 2;
                     gBaudIndex[1] = 12;  // 15360 bit/s
                 },
                 [] {}},
        // An S7 text garbled below any a modem holds gives the shortest time-out a unit can need.
        WaitCase{"S7ReadBelowItsRange", 20000, [](modemsim::RemoteUnit&) {},
                 [] { gRemoteTimeout = RemoteTimeoutFromS7(vb::CInt(vb::Val("-99"))); }}),
    [](const auto& param) { return std::string(param.param.name); });

// A unit sending far slower than the program takes its rate to be outlasts the deadline: the box says that
// it was still sending, as the link goes back on line into its stream.
TEST_F(Download, ADeadlineThatEndsTheWaitSaysTheUnitWasStillSending) {
    unit().log(binaryBytes(6000));
    unit().regs[4] = 3;               // 300 bit/s
    unit().downloadChunkBytes = 100;  // a piece every 2.7 s, well within the quiet time
    gBaudIndex[2] = 12;               // taken for 15360 bit/s
    startInto(path("slow.log"));
    run(40);
    frmDLing().cmdAbort_Click();
    const size_t saved = fileBytes(path("slow.log")).size();
    ASSERT_GT(saved, 0u);
    const double abortedAt = clock.monotonic();
    while (gDownloadActive && clock.monotonic() < abortedAt + 1000) run(0.2);
    ASSERT_FALSE(gDownloadActive);

    const double quiet = 1024 * 8 / 15360.0 + gRemoteTimeout;
    const double deadline = 2 * static_cast<double>(6000 - saved) * 8 / 15360.0 + quiet;
    EXPECT_NEAR(atoTime() - abortedAt, deadline, 0.3);
    const std::string box = dialogs.boxTexts().back();
    const std::string start =
        "Download aborted. " + std::to_string(saved) + " of 6000 bytes were saved in\r\n" + path("slow.log");
    const std::string end =
        " bytes that arrived after the download stopped were not saved.\r\n"
        "The remote unit was still sending when the wait ended.";
    EXPECT_EQ(box.substr(0, start.size()), start) << box;
    ASSERT_GE(box.size(), end.size());
    EXPECT_EQ(box.substr(box.size() - end.size()), end) << box;
}

// Its lines change and its waiting line counts on while the user watches: the window keeps the width of
// its first showing through the abort, the wait and the way back on line.
TEST_F(Download, TheWindowKeepsTheWidthOfItsFirstShowing) {
    unit().log(binaryBytes(20000));
    startInto(path("cut.log"));
    const int width = shownWidth();
    std::optional<int> widthOnTheWayBack;
    modem.onCommand([&](const std::string& command) -> std::optional<std::string> {
        if (command == "ATO" && dlingShown()) widthOnTheWayBack = shownWidth();
        return std::nullopt;
    });
    run(20);
    frmDLing().cmdAbort_Click();
    std::set<std::string> lines;
    for (int i = 0; i < 40 && gDownloadActive; ++i) {
        lines.insert(frmDLing().lblStopped->caption());
        ASSERT_EQ(shownWidth(), width) << frmDLing().lblStopped->caption();
        run(5);
    }
    EXPECT_GE(lines.size(), 20u);  // the count went from one digit to five
    while (gDownloadActive) run(5);
    EXPECT_EQ(widthOnTheWayBack, width);
}

// Its width is reserved for the largest count it can show, that of a full datalogger (720896 bytes), in
// each of its lines.
TEST_F(Download, TheWindowsFirstWidthHoldsAFullDataloggersCount) {
    const auto full = static_cast<int32_t>(gLoggerCapacity);
    FrmDLing& w = frmDLing();
    w.ShowForDownload(full);
    const int width = shownWidth();
    w.ShowProgress(full / 2);
    w.ShowStopped("Download aborted.");
    w.ShowArrivedSince(full, full);
    EXPECT_EQ(w.lblStopped->caption(),
              "Waiting for the remote unit to stop sending: 720896 bytes arrived since, not saved.");
    EXPECT_EQ(shownWidth(), width);
    w.ShowGoingOnLine();
    EXPECT_EQ(shownWidth(), width);
    w.ShowLinkLost();
    EXPECT_EQ(shownWidth(), width);
    w.EndDownload();
}

// Once the end's box is answered the window no longer says that it waits for the unit: while "ATO" goes
// out it says that the link is going back on line; it goes away only after that.
struct EndCase {
    const char* name;
    bool abort;
    const char* firstLine;
};

class WayBackOnLine : public Download, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WayBackOnLine, TheWindowSaysTheLinkIsGoingBackOnLine) {
    const EndCase& c = GetParam();
    unit().log(binaryBytes(3000));
    startInto(path("d.log"));
    std::optional<std::string> shownAtAto;
    size_t boxesAtAto = 0;
    modem.onCommand([&](const std::string& command) -> std::optional<std::string> {
        if (command == "ATO" && dlingShown()) {
            shownAtAto = frmDLing().Label1->caption() + " | " + frmDLing().lblStopped->caption();
            EXPECT_TRUE(frmDLing().lblStopped->isVisible());
            EXPECT_FALSE(frmDLing().cmdAbort->isEnabled());
            boxesAtAto = dialogs.boxes().size();
        }
        return std::nullopt;
    });
    std::vector<std::string> shownAtBox;
    const testing_support::BoxWatch watch(dialogs, [&] {
        if (dlingShown()) shownAtBox.push_back(frmDLing().lblStopped->caption());
    });
    run(5);
    if (c.abort) frmDLing().cmdAbort_Click();
    while (gDownloadActive) run(1);
    ASSERT_FALSE(shownAtBox.empty());
    EXPECT_NE(shownAtBox.back(), "Going back on line.") << "said while the end's box is still up";
    EXPECT_EQ(shownAtAto, std::string(c.firstLine) + " | Going back on line.");
    EXPECT_EQ(boxesAtAto, dialogs.boxes().size());  // the end's box came first
    EXPECT_FALSE(dlingShown());
    EXPECT_EQ(linkState(), "ON LINE");
}

INSTANTIATE_TEST_SUITE_P(Ends, WayBackOnLine,
                         ::testing::Values(EndCase{"Aborted", true, "Download aborted."},
                                           EndCase{"Complete", false, " Downloading 3000 bytes"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The local modem does not answer "ATO": while the program's window for a lost modem stands over it, the
// download window says that the link is lost, not that it is on its way back.
TEST_F(Download, ALocalModemLostOnTheWayBackIsSaidInTheWindow) {
    unit().log(binaryBytes(3000));
    startInto(path("d.log"));
    modem.onCommand([](const std::string& command) -> std::optional<std::string> {
        if (command == "ATO") return std::string();
        return std::nullopt;
    });
    std::string shownWhenLost;
    dialogs.expectModal("frmNoLocal", [&](platform::Form& f) {
        EXPECT_TRUE(dlingShown());
        shownWhenLost = frmDLing().lblStopped->caption();
        f.Hide();
    });
    run(5);
    frmDLing().cmdAbort_Click();
    while (gDownloadActive) run(1);
    EXPECT_EQ(shownWhenLost, "The link to the local modem is lost.");
}

TEST_F(Download, AbortAnsweredCancelLetsTheDownloadRunToItsEnd) {
    unit().log(binaryBytes(3000));
    startInto(path("kept.log"));
    run(5);
    dialogs.answerBox(platform::vbCancel);
    frmDLing().cmdAbort_Click();
    EXPECT_TRUE(gDownloadActive);
    run(120);
    EXPECT_EQ(fileBytes(path("kept.log")), binaryBytes(3000));
    EXPECT_EQ(dialogs.boxTexts().back(), "Download Complete");
}

TEST_F(Download, ASilentUnitIsEndedByAbortWithAnEmptyFile) {
    unit().log("abc");
    unit().downloadFault = DownloadFault::Silent;
    startInto(path("silent.log"));
    run(60);
    EXPECT_TRUE(gDownloadActive);
    frmDLing().cmdAbort_Click();
    run(kQuietSeconds + 0.5);
    EXPECT_EQ(dialogs.boxTexts().back(),
              "Download aborted. 0 of 3 bytes were saved in\r\n" + path("silent.log") +
                  "\r\n0 bytes that arrived after the download stopped were not saved.");
    EXPECT_EQ(fileBytes(path("silent.log")), "");
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(Download, TheDownloadWindowCannotBeClosedWhileItRuns) {
    unit().log(binaryBytes(3000));
    startInto(path("d.log"));
    closeByTitleBar(frmDLing());
    EXPECT_TRUE(dlingShown());
    run(120);
    EXPECT_EQ(fileBytes(path("d.log")), binaryBytes(3000));
}

TEST_F(Download, AFileThatCannotBeCreatedIsSaidAndNothingStarts) {
    unit().log("abc");
    const std::string file = path("no-such-folder/d.log");
    startInto(file);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Unable to create the datalogger file\r\n" + file + "\r\nNothing has been downloaded.");
    EXPECT_EQ(timesSent("at$bt7"), 0);
    EXPECT_FALSE(dlingShown());
    EXPECT_FALSE(gDLDownload);
    EXPECT_FALSE(gDownloadActive);
    EXPECT_FALSE(gCaptureOn);
    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_EQ(linkState(), "ON LINE");
}

TEST_F(Download, TheCapturesOwnFileIsRefused) {
    fileDialogs.choose(path("capture.log"));
    main().mnuTransferCapture->trigger();
    modem.sendFromRemote(modemsim::reply::dataPacket("captured"), 0.1);
    run(1);
    unit().log("abc");
    startInto(path("./capture.log"));  // another spelling of the same file

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "The file\r\n" + path("./capture.log") +
                  "\r\nis receiving the capture. Choose another file for the download.");
    EXPECT_EQ(timesSent("at$bt7"), 0);
    EXPECT_TRUE(gCaptureOn);
    EXPECT_EQ(linkState(), "ON LINE");
    modem.sendFromRemote(modemsim::reply::dataPacket(" still"), 0.1);
    run(1);
    main().mnuTransferCapture->trigger();
    EXPECT_EQ(fileBytes(path("capture.log")), "captured still");
}

TEST_F(Download, ASilentRemoteOnTheCountOpensNoWindowOfTheDownload) {
    unit().silent = true;
    dialogs.expectModal("frmNoRemote", [](platform::Form&) { frmNoRemote().cmdOK_Click(); });
    chooseDownload();
    EXPECT_FALSE(frmDLTimeLoaded());
    EXPECT_FALSE(gNoRemoteResponse);
    EXPECT_EQ(timesSent("ATO"), 2);
}

}  // namespace
}  // namespace transfer_test

namespace transfer_test {
namespace {

TEST_F(Download, ClosingTheMainWindowKeepsWhatArrivedAndClosesTheFile) {
    unit().log(binaryBytes(5000));
    startInto(path("cut.log"));
    run(25);
    ASSERT_TRUE(gDownloadActive);
    gSavedS13 = "003";  // as the start-up read them
    gSavedS11 = "000";
    main().Unload(platform::vbFormControlMenu);

    const std::string saved = fileBytes(path("cut.log"));
    EXPECT_GT(saved.size(), 0u);
    EXPECT_LT(saved.size(), 5000u);
    EXPECT_EQ(saved, binaryBytes(saved.size()));
    EXPECT_FALSE(open_files::IsOpen(open_files::kDownloadFile));
    EXPECT_FALSE(gDownloadActive);
    EXPECT_FALSE(gDLDownload);
    EXPECT_FALSE(frmDLingLoaded());
    EXPECT_FALSE(ModemHoldOn());
}

}  // namespace
}  // namespace transfer_test

namespace transfer_test {
namespace {

// Closed while the download waits for the remote unit to stop sending after an abort: the run ends as it
// does during a download, the file keeping what it held at the abort.
TEST_F(Download, ClosingTheMainWindowAfterAnAbortEndsTheWait) {
    unit().log(binaryBytes(20000));
    startInto(path("aborted.log"));
    run(20);
    frmDLing().cmdAbort_Click();
    const std::string saved = fileBytes(path("aborted.log"));
    run(5);
    ASSERT_TRUE(gDownloadActive);
    gSavedS13 = "003";
    gSavedS11 = "000";
    main().Unload(platform::vbFormControlMenu);
    EXPECT_EQ(fileBytes(path("aborted.log")), saved);
    EXPECT_FALSE(gDownloadActive);
    EXPECT_FALSE(frmDLingLoaded());
    EXPECT_FALSE(ModemHoldOn());
    EXPECT_FALSE(frmMainLoaded());
}

TEST_F(Download, ClosingTheMainWindowClosesTheDataloggerWindowsWithoutGoingOnLine) {
    unit().log("abc");
    chooseDownload();  // the time window holds the modem in command mode
    frmEmptydatalogger().Show();
    frmDLing().Show();
    gSavedS13 = "003";
    gSavedS11 = "000";
    const size_t before = mark();
    main().Unload(platform::vbFormControlMenu);
    EXPECT_FALSE(frmDLTimeLoaded());
    EXPECT_FALSE(frmEmptydataloggerLoaded());
    EXPECT_FALSE(frmDLingLoaded());
    EXPECT_FALSE(ModemHoldOn());
    EXPECT_EQ(sentSince(before), (Lines{"ATS13=003", "ATS11=000", "AT&W"}));
}

}  // namespace
}  // namespace transfer_test

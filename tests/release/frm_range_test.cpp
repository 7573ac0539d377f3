// The automatic ranger against the simulated modem: its log, Start and Halt, a remote falling silent, the
// window's closes while it runs and while it is idle, and the modem's mode afterwards.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include "release/frm_range.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <regex>
#include <string>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "platform/mouse_pointer.h"

namespace {

constexpr int kRemoteId = 12;
// One measurement: the acoustic round trip to 500 m (about 4.2 s) and the extra second's read.
constexpr double kMeasurement = 5.2;

const std::string kHeader =
    "*************************************\r\nBegin Auto-Ranging:\r\n\nCurrent Time\tRange\r\n";
const std::string kFooter = "End Auto-Ranging\r\n";
const std::string kRangeLine = "hh:mm:ss\t500.0 m\r\n";
const std::string kSilentLine = "Response not Received\r\n";

class Ranger : public testing_support::SimFixture {
  protected:
    Ranger() {
        unit = &useRemote(kRemoteId);
        InitGlobals();
        OpenCommPort();
        gRemoteId = kRemoteId;
        gRemoteTimeout = 7.0f;
        gRemoteFound = true;
        modem.setOnLine(true);
        gOnLine = true;
    }

    // Runs the ranger from the menu's call; `script` acts in the window and must close it.
    void run(const std::function<void(FrmRange&)>& script) {
        dialogs.expectModal("frmRange", [&](platform::Form& f) { script(static_cast<FrmRange&>(f)); });
        RunAutoRanger();
        dialogs.verifyAllUsed();
    }
    // Presses `button` at virtual time `t` (inside a measurement's waits).
    void pressAt(double t, QPushButton* button) {
        clock.at(t, [button] { button->click(); });
    }
    // The log with each time of day replaced by "hh:mm:ss".
    static std::string logShape(const FrmRange& w) {
        static const std::regex time(R"(\d\d:\d\d:\d\d)");
        return std::regex_replace(w.txtTerminal->text(), time, "hh:mm:ss");
    }
    long sent(const std::string& line) const {
        const auto lines = modem.commandsSent();
        return std::count(lines.begin(), lines.end(), line);
    }
    static void press(FrmRange& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&w, &event);
    }

    modemsim::RemoteUnit* unit = nullptr;
};

TEST_F(Ranger, LoadsInCommandModeIdleWithItsDesign) {
    run([&](FrmRange& w) {
        EXPECT_EQ(w.windowTitle(), "Automatic Ranger");
        EXPECT_EQ(w.Label1->caption(), "Auto-Range");
        EXPECT_EQ(w.Label1->backColor(), 0xFFFF00u);
        EXPECT_TRUE(w.Label1->font().bold());
        EXPECT_EQ(w.Label1->alignment(), Qt::AlignCenter);
        EXPECT_DOUBLE_EQ(w.txtTerminal->font().pointSizeF(), 9.75);
        EXPECT_EQ(w.cmdAutoRange->text(), "Start");
        EXPECT_EQ(w.cmdHalt->text(), "Halt");
        EXPECT_EQ(w.cmdCancel->text(), "Close");
        EXPECT_TRUE(w.cmdAutoRange->isEnabled());
        EXPECT_FALSE(w.cmdHalt->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isDefault());
        EXPECT_TRUE(w.closeBoxEnabled());
        EXPECT_FALSE(gOnLine);
        EXPECT_EQ(sent("ATO"), 0);
        EXPECT_EQ(platform::mousePointer(), platform::Pointer::Default);
        w.cmdCancel->click();
    });
}

// Every way of closing an idle ranger closes it with an empty log, and the modem goes back on line.
struct IdleClose {
    const char* name;
    std::function<void(FrmRange&)> close;
};

class IdleRangerClose : public Ranger, public ::testing::WithParamInterface<IdleClose> {};

TEST_P(IdleRangerClose, ClosesWithAnEmptyLogAndPutsTheModemOnLine) {
    std::string log = "not read";
    run([&](FrmRange& w) {
        GetParam().close(w);
        log = w.txtTerminal->text();
    });
    EXPECT_FALSE(frmRangeLoaded());
    EXPECT_EQ(log, "");
    EXPECT_EQ(sent("ATR12"), 0);
    EXPECT_EQ(sent("ATO"), 1);
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(modem.onLine());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IdleRangerClose,
    ::testing::Values(IdleClose{"CloseButton", [](FrmRange& w) { w.cmdCancel->click(); }},
                      IdleClose{"CloseBox", [](FrmRange& w) { w.close(); }},
                      IdleClose{"Esc",
                                [](FrmRange& w) {
                                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                    QApplication::sendEvent(&w, &esc);
                                }}),
    [](const ::testing::TestParamInfo<IdleClose>& param) { return std::string(param.param.name); });

TEST_F(Ranger, HaltInTheMiddleOfAMeasurementLetsItFinishThenWritesTheFooter) {
    std::string shape;
    run([&](FrmRange& w) {
        pressAt(clock.monotonic() + 2.0, w.cmdHalt);
        w.cmdAutoRange->click();
        shape = logShape(w);
        EXPECT_FALSE(gAutoRanging);
        EXPECT_FALSE(w.mHalt);
        w.cmdCancel->click();
    });
    EXPECT_EQ(shape, kHeader + kRangeLine + kFooter);
    EXPECT_EQ(sent("ATR12"), 1);
    EXPECT_EQ(sent("ATO"), 1);
}

TEST_F(Ranger, MeasuresWithoutPauseUntilHaltedAndLogsTheTimeOfEach) {
    std::string log;
    run([&](FrmRange& w) {
        const double start = clock.monotonic();
        pressAt(start + 2.5 * kMeasurement, w.cmdHalt);
        w.cmdAutoRange->click();
        // Three measurements back to back: the halt came in the third.
        EXPECT_LT(clock.monotonic() - start, 3 * kMeasurement + 0.5);
        log = w.txtTerminal->text();
        w.cmdCancel->click();
    });
    EXPECT_EQ(sent("ATR12"), 3);
    const std::regex line(R"((\d\d:\d\d:\d\d)\t500\.0 m\r\n)");
    const auto lines =
        std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator());
    EXPECT_EQ(lines, 3);
    EXPECT_NE(log.find("12:00:"), std::string::npos);  // the virtual clock's day starts at noon
}

TEST_F(Ranger, StartHaltStartAppendsASecondRunAfterTheFirst) {
    std::string shape;
    run([&](FrmRange& w) {
        pressAt(clock.monotonic() + 1.0, w.cmdHalt);
        w.cmdAutoRange->click();
        pressAt(clock.monotonic() + kMeasurement + 1.0, w.cmdHalt);
        w.cmdAutoRange->click();
        shape = logShape(w);
        w.cmdCancel->click();
    });
    EXPECT_EQ(shape, kHeader + kRangeLine + kFooter + kHeader + kRangeLine + kRangeLine + kFooter);
    EXPECT_EQ(sent("ATR12"), 3);
}

TEST_F(Ranger, RemoteFallingSilentLogsNoResponseAndTheLoopGoesOn) {
    std::string shape;
    run([&](FrmRange& w) {
        const double start = clock.monotonic();
        // The second and third measurements are asked while the unit is silent, the fourth after.
        clock.at(start + 1.0, [&] { unit->silent = true; });
        clock.at(start + 12.0, [&] { unit->silent = false; });
        pressAt(start + 18.0, w.cmdHalt);
        w.cmdAutoRange->click();
        shape = logShape(w);
        w.cmdCancel->click();
    });
    EXPECT_EQ(shape, kHeader + kRangeLine + kSilentLine + kSilentLine + kRangeLine + kFooter);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(sent("ATO"), 1);
}

TEST_F(Ranger, WhileRunningNoCloseReachesTheWindowAndAfterTheFooterAllDo) {
    bool closableWhileRunning = true;
    bool loadedAfterCloses = false;
    run([&](FrmRange& w) {
        clock.at(clock.monotonic() + 1.0, [&] {
            closableWhileRunning = w.closeBoxEnabled() || w.cmdCancel->isEnabled() ||
                                   w.cmdAutoRange->isEnabled() || !w.cmdHalt->isEnabled() || !gAutoRanging;
            w.close();
            press(w, Qt::Key_F4, Qt::AltModifier);
            press(w, Qt::Key_Escape);
            w.cmdCancel->click();  // disabled: does nothing
            loadedAfterCloses = w.isLoaded() && w.isVisible();
            w.cmdHalt->click();
        });
        w.cmdAutoRange->click();
        EXPECT_TRUE(w.closeBoxEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        EXPECT_FALSE(w.cmdHalt->isEnabled());
        press(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(closableWhileRunning);
    EXPECT_TRUE(loadedAfterCloses);
    EXPECT_FALSE(frmRangeLoaded());
    EXPECT_EQ(sent("ATR12"), 1);
    EXPECT_TRUE(gOnLine);
}

TEST_F(Ranger, WindowUnloadedDuringAMeasurementStopsTheLoopAndStaysClosed) {
    run([&](FrmRange& w) {
        clock.at(clock.monotonic() + 1.0, [&w] { w.Unload(); });
        w.cmdAutoRange->click();
    });
    EXPECT_FALSE(frmRangeLoaded());  // the measurement's log line did not bring it back
    EXPECT_FALSE(gAutoRanging);
    EXPECT_EQ(sent("ATR12"), 1);
}

// Where the character `offset` places into the log's line that begins with `start` is drawn, in the log's
// own layout: its font and its tab stops.
qreal XInLog(const FrmRange& w, const QString& start, int offset) {
    QTextDocument* doc = w.txtTerminal->document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(doc->documentLayout());
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // A block may hold several lines of the log, parted by line separators.
        for (qsizetype at = 0;;) {
            if (QStringView(text).mid(at).startsWith(start)) {
                layout->ensureBlockLayout(block);
                const int position = static_cast<int>(at) + offset;
                return block.layout()->lineForTextPosition(position).cursorToX(position);
            }
            const qsizetype separator = text.indexOf(QChar::LineSeparator, at);
            if (separator < 0) break;
            at = separator + 1;
        }
    }
    ADD_FAILURE() << "no line starting with " << start.toStdString();
    return -1;
}

TEST_F(Ranger, EachHeadingStandsOverItsColumn) {
    qreal timeHeading = -1, time = -1, rangeHeading = -1, range = -1;
    run([&](FrmRange& w) {
        pressAt(clock.monotonic() + 1.0, w.cmdHalt);
        w.cmdAutoRange->click();
        std::smatch row;
        const std::string log = w.txtTerminal->text();
        ASSERT_TRUE(std::regex_search(log, row, std::regex(R"(\d\d:\d\d:\d\d\t)")));
        const QString rowStart = QString::fromStdString(row.str());
        timeHeading = XInLog(w, QStringLiteral("Current Time\tRange"), 0);
        rangeHeading = XInLog(w, QStringLiteral("Current Time\tRange"), 13);
        time = XInLog(w, rowStart, 0);
        range = XInLog(w, rowStart, 9);
        w.cmdCancel->click();
    });
    EXPECT_DOUBLE_EQ(timeHeading, time);
    EXPECT_DOUBLE_EQ(rangeHeading, range);
    EXPECT_GT(range, time);
}

TEST_F(Ranger, CaretFollowsTheNewestLine) {
    run([&](FrmRange& w) {
        pressAt(clock.monotonic() + 1.0, w.cmdHalt);
        w.cmdAutoRange->click();
        EXPECT_EQ(w.txtTerminal->textCursor().position(), w.txtTerminal->document()->characterCount() - 1);
        w.cmdCancel->click();
    });
}

}  // namespace

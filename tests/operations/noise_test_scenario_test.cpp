// The noise test against the simulated modem: one read a second onto the noise bar and the graph, and
// however and whenever the user stops it, one "ATT1" (none before the stream started) and one return on
// line.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "operations_sim.h"
// clang-format on

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "link/main_view.h"
#include "link/shared_state.h"
#include "operations/frm_noise.h"
#include "operations/noise_test.h"
#include "platform/program_end.h"
#include "shell/frm_no_local.h"

namespace operations_test {
namespace {

using platform::Form;

// The escape takes the first second; the stream starts then, and its samples come half-way between the
// test's reads, one per read.
constexpr double kStreamStart = 1.0;

void Halt() {
    frmNoise().cmdStop->click();
}
void CloseBox() {
    frmNoise().close();
}

class NoiseTest : public OperationsOnSim {
  protected:
    NoiseTest() {
        modem.options.noiseInterval = 1.0;
        modem.options.noisePhase = -0.5;
    }
    // Runs `action` once, a moment after the modem has taken `command`.
    void whenSent(const std::string& command, std::function<void()> action) {
        modem.onCommand([this, command, action = std::move(action)](
                            const std::string& line) mutable -> std::optional<std::string> {
            if (line == command && action) clock.after(0.01, std::exchange(action, nullptr));
            return std::nullopt;
        });
    }
    // The noise bar half-way through each of the first `seconds` seconds of the stream.
    void recordNoiseBar(int seconds) {
        for (int s = 1; s <= seconds; ++s)
            clock.at(kStreamStart + s + 0.5, [this] { noiseBar.push_back(main().ProgressBar1[1]->value()); });
    }
    std::vector<int> noiseBar;
};

TEST_F(NoiseTest, EachSecondShowsTheNewestLevelThenHaltGoesBackOnLine) {
    modem.options.noiseScript = {{0x5A, 0x3C}, {0x10, 0x20}, {0x7F, 0x01}};
    modem.options.noiseScriptStops = true;  // the modem falls silent: its last level is shown again
    recordNoiseBar(5);
    bool shownWhileRunning = false;
    clock.at(kStreamStart + 5.5, [&] {
        shownWhileRunning = frmNoise().isVisible() && gNoiseTestOn;
        Halt();
    });

    RunNoiseTest();

    EXPECT_EQ(noiseBar, (std::vector<int>{20, 64, 79, 79, 79}));
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_EQ(sent(), (Lines{"ATT2", "ATT1", "ATO"}));
    EXPECT_FALSE(frmNoiseLoaded());
    EXPECT_FALSE(gNoiseTestOn);
    EXPECT_FALSE(modem.noiseRunning());
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

TEST_F(NoiseTest, TheGraphShowsTheLastLevelsNewestLeft) {
    modem.options.noiseScript = {{0x00, 0x00}, {0x5F, 0x5F}, {0x3C, 0x3C}};
    modem.options.noiseScriptStops = true;
    QImage graph;
    clock.at(kStreamStart + 3.5, [&] {
        graph = frmNoise().Picture1->grab().toImage();
        Halt();
    });

    RunNoiseTest();

    const int width = graph.width();
    const auto shown = [&](int j, int y) { return graph.pixel(j * width / 31, y) & 0xFFFFFF; };
    EXPECT_EQ(shown(1, graph.height() - 10), 0x00FF00u);  // 60, the newest
    EXPECT_EQ(shown(2, graph.height() - 10), 0xFFFFFFu);  // 95: no bar
    EXPECT_EQ(shown(3, 2), 0xFF0000u);                    // 0: a full red bar
    EXPECT_EQ(shown(4, graph.height() - 10), 0xFFFFFFu);  // the start value 95
}

// One way the user stops the test, and what the modem hears.
using UserAction = void (*)();
struct StopCase {
    const char* name;
    std::vector<std::pair<double, UserAction>> actions;  // at these times
    UserAction duringTheStop;                            // while "ATT1" waits for its answer
    Lines sent;
};

class NoiseTestStops : public NoiseTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(NoiseTestStops, StopsOnceAndGoesBackOnLineOnce) {
    const StopCase& c = GetParam();
    for (const auto& [t, action] : c.actions) clock.at(t, action);
    if (c.duringTheStop) whenSent("ATT1", c.duringTheStop);

    RunNoiseTest();

    EXPECT_EQ(sent(), c.sent);
    EXPECT_FALSE(frmNoiseLoaded());
    EXPECT_FALSE(gNoiseTestOn);
    EXPECT_FALSE(modem.noiseRunning());
    EXPECT_TRUE(modem.onLine());
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(main().Timer1->enabled());
}

const Lines kStream{"ATT2", "ATT1", "ATO"};
const Lines kNoStream{"ATO"};

INSTANTIATE_TEST_SUITE_P(
    Ways, NoiseTestStops,
    ::testing::Values(StopCase{"Halt", {{3.2, Halt}}, nullptr, kStream},
                      StopCase{"CloseBox", {{3.2, CloseBox}}, nullptr, kStream},
                      StopCase{"DoubleHalt", {{3.2, Halt}, {3.25, Halt}}, nullptr, kStream},
                      StopCase{"HaltThenCloseBox", {{3.2, Halt}, {3.3, CloseBox}}, nullptr, kStream},
                      StopCase{"HaltAgainDuringTheStop", {{3.2, Halt}}, Halt, kStream},
                      StopCase{"CloseBoxDuringTheStop", {{3.2, Halt}}, CloseBox, kStream},
                      StopCase{"HaltDuringTheStart", {{0.5, Halt}}, nullptr, kNoStream},
                      StopCase{"CloseBoxDuringTheStart", {{0.5, CloseBox}}, nullptr, kNoStream},
                      StopCase{"HaltTwiceDuringTheStart", {{0.5, Halt}, {0.6, Halt}}, nullptr, kNoStream},
                      StopCase{"HaltJustAfterARead", {{kStreamStart + 1.01, Halt}}, nullptr, kStream}),
    testing_support::CaseName{});

TEST_F(NoiseTest, ASecondStartWhileRunningStartsNoSecondTest) {
    // A local-only run leaves the Diagnostic menu on during the test.
    gLocalOnly = true;
    modem.setOnLine(false);
    clock.at(2.5, [] { RunNoiseTest(); });
    clock.at(3.2, Halt);

    RunNoiseTest();

    EXPECT_EQ(sent(), (Lines{"ATT2", "ATT1"}));
    EXPECT_FALSE(frmNoiseLoaded());
}

// A local-only run never leaves command mode, so nothing else takes its menus away: the test does, for its
// whole length, and gives them back at its end. An item triggered all the same sends nothing among the
// noise samples.
TEST_F(NoiseTest, LocalOnlyRunKeepsTheMenusOffAndOtherOperationsOut) {
    gLocalOnly = true;
    modem.setOnLine(false);
    ShowMenuState(MenuMode::LocalOnly);
    bool menusOffDuringTest = true;
    for (double t : {0.5, 2.5, 4.5}) clock.at(t, [&] { menusOffDuringTest &= !main().mnuDiag->isEnabled(); });
    clock.at(3.0, [this] {
        main().mnuDiagPing->trigger();
        main().mnuAccCommStatus->trigger();
    });
    clock.at(5.2, Halt);

    RunNoiseTest();

    EXPECT_TRUE(menusOffDuringTest);
    EXPECT_EQ(sent(), (Lines{"ATT2", "ATT1"}));
    EXPECT_TRUE(main().mnuDiag->isEnabled());
    EXPECT_TRUE(dialogs.modals().empty());
}

TEST_F(NoiseTest, SilentModemAtTheStopEndsTheProgramWithTheWindowStillOpen) {
    modem.options.noiseScript = {{0x40, 0x40}};
    modem.options.noiseScriptStops = true;
    answers["ATT1"] = "";  // taken, and never answered
    clock.at(2.6, Halt);
    bool windowOpen = false;
    dialogs.expectModal("frmNoLocal", [&](Form& f) {
        windowOpen = frmNoiseLoaded();
        dynamic_cast<FrmNoLocal&>(f).cmdExit_Click();
    });

    EXPECT_THROW(RunNoiseTest(), platform::ProgramEnded);

    EXPECT_TRUE(windowOpen);
    EXPECT_EQ(sent(), (Lines{"ATT2", "ATT1"}));
}

}  // namespace
}  // namespace operations_test

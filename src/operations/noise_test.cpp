#include "operations/noise_test.h"

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "operations/frm_noise.h"
#include "operations/noise_graph.h"
#include "platform/mouse_pointer.h"
#include "platform/scoped_flag.h"

namespace {

// One read of the stream each second.
constexpr float kSamplePeriod = 1.0f;
// The stream's end: "ATT1" and its short answer.
constexpr float kStopTimeout = 2.5f;
constexpr int16_t kStopCount = 16;
// After going back on line, the link settles before the menus are used again.
constexpr float kSettleAfterStop = 1.0f;

// True while RunNoiseTest runs: a second start from anywhere is refused.
bool gRunning = false;

// Everything waiting at the port, as it came.
std::string ReadWaiting() {
    platform::SerialControl& port = CommPort();
    return port.inBufferCount() > 0 ? port.input() : std::string();
}

// The test goes on until the user stops it, or until the user's close of the main window waits for the
// link: that close is carried out once the test has stopped and the modem is back on line.
bool KeepSampling() {
    return gNoiseTestOn && !CloseHeld();
}

// One second of the test: the newest level on the graph and the noise bar.
void TakeSample(NoiseHistory& history, float& level) {
    if (const auto read = NoiseReadLevel(ReadWaiting())) level = *read;
    history.add(level);
    ShowNoiseLevel(NoiseBarValue(level));
    if (frmNoiseLoaded()) DrawNoiseGraph(*frmNoise().Picture1, history);
}

// The end of a test whose stream was started: "ATT1", then back on line. A silent modem ends the
// program (its window stays until then).
void EndStream() {
    SendCommand("ATT1");
    if (LocalModemLost(WaitForResponse(kStopTimeout, kStopCount))) return;
    UnloadFrmNoise();
    GoOnline();
    DelaySeconds(kSettleAfterStop);
}

void GiveLocalOnlyMenusBack() {
    if (gLocalOnly) ShowMenuState(MenuMode::LocalOnly);
}

}  // namespace

void RunNoiseTest() {
    if (gRunning) {
        // The menus are off meanwhile; should a start come all the same, the running test's window comes
        // forward.
        if (frmNoiseLoaded()) frmNoise().Show();
        return;
    }
    const platform::ScopedFlag running(gRunning);
    NoiseHistory history;
    float level = 0;
    gNoiseTestOn = true;
    frmNoise().Show();
    // A local-only run never leaves command mode, so nothing else takes its menus away: the test does.
    if (gLocalOnly) DisableMainMenus();

    EnterCommandMode();
    if (!KeepSampling()) {
        // Stopped during the escape: the stream never started, so only the link goes back.
        gNoiseTestOn = false;
        UnloadFrmNoise();
        GoOnline();
        GiveLocalOnlyMenusBack();
        return;
    }
    SendCommand("ATT2");
    platform::setMousePointer(platform::Pointer::Default);
    {
        // Window events run in every pass, also between the sample waits: a close of the main window is held
        // there too, and stops the stream before it runs.
        const WaitRunning sampling;
        while (KeepSampling()) {
            DelaySeconds(kSamplePeriod);
            if (!KeepSampling()) break;
            TakeSample(history, level);
            DoEventsInWait();
        }
    }
    gNoiseTestOn = false;
    EndStream();
    GiveLocalOnlyMenusBack();
}

void StopNoiseTest() {
    gNoiseTestOn = false;
}

// The main window's displays, as link/main_view.h names them. The menu rules live in menu_states.cpp.
#include "link/main_view.h"

#include <algorithm>
#include <cmath>

#include "link/shared_state.h"
#include "link/vb_text.h"
#include "shell/frm_main.h"
#include "shell/terminal_pane.h"

namespace {
constexpr int kSignalBarMax = 89;
constexpr double kKnotsToKmh = 1.852;
constexpr int kFullPower = 8;

// The local side maps to lblBatt[1], and any other side maps to lblBatt[3].
platform::Label& voltageLabel(int16_t side) {
    return *frmMain().lblBatt[side == kLocalSide ? 1 : 3];
}
}  // namespace

void ShowLinkState(const std::string& text) {
    frmMain().StatusBar1->setPanel(2, text);
}

std::string ShownLinkState() {
    return frmMain().StatusBar1->panel(2);
}

void AppendToTerminal(const std::string& text) {
    frmMain().terminalPane().show(PaneText::Appended, text);
}

void ShowTerminalText(const std::string& text) {
    frmMain().terminalPane().show(PaneText::Replacing, text);
}

void EndTerminalStream() {
    frmMain().terminalPane().endStream();
}

void ShowVoltageText(int16_t side, const std::string& text) {
    voltageLabel(side).setCaption(text);
}

void ShowVoltageLow(int16_t side, bool low) {
    voltageLabel(side).setForeColor(low ? platform::kRed : platform::kBlack);
}

std::string ShownVoltageText(int16_t side) {
    return voltageLabel(side).caption();
}

void ShowRange(const std::string& text) {
    frmMain().lblRange->setCaption(text);
}

// For example, agc 30 fills 59 of the bar, agc above 89 shows 0, and a negative agc still caps at
// 89.
void ShowSignalLevel(int agc) {
    frmMain().ProgressBar1[0]->setValue(std::clamp(kSignalBarMax - agc, 0, kSignalBarMax));
}

// Only gSpeedUnits 1 converts to km/h, so 5 knots reads "9.3 Km/H"; any other value shows knots,
// such as "5.0 Kts".
void ShowRelativeSpeed(double knots) {
    frmMain().lblSpeed->setCaption(gSpeedUnits == 1 ? vb::Format(knots * kKnotsToKmh, "0.0") + " Km/H"
                                                    : vb::Format(knots, "0.0") + " Kts");
}

// The value is held inside the gauge's own range before rounding: on a 0..100 gauge, 104.6 shows
// 100 and 37.5 rounds half away from zero to 38.
void ShowBufferFill(double percent) {
    QProgressBar& gauge = *frmMain().ProgressBar2;
    const double held =
        std::clamp(percent, static_cast<double>(gauge.minimum()), static_cast<double>(gauge.maximum()));
    gauge.setValue(static_cast<int>(std::lround(held)));
}

// The change handling runs even when the value did not change: the label may have been emptied for a new
// unit, and an earlier edit of the same value is no longer pending.
void ShowRemoteBitRate(int16_t index) {
    FrmMain& f = frmMain();
    f.UpDown2[1]->setValue(index);
    f.UpDown2_Change(1);
    f.lblBaud[1]->setForeColor(platform::kBlack);
}

// As with the bit rate, the power change handler runs whatever the old value was, and the label is
// set back to black as confirmed.
void ShowRemotePower(int16_t level) {
    FrmMain& f = frmMain();
    f.UpDown3[1]->setValue(level);
    f.UpDown3_Change(1);
    f.lblPower[1]->setForeColor(platform::kBlack);
}

// Only levels 1..8 give text. Level 8 reads FULL and each step below it takes off 3 dB, so level 5
// gives (8 - 5) * -3 = "-9 dB". Levels 0 or 9 give an empty text.
std::string PowerLevelText(int level) {
    if (level < 1 || level > kFullPower) return "";
    return level == kFullPower ? "FULL" : vb::Dec((kFullPower - level) * -3) + " dB";
}

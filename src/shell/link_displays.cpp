/*
 * Writes the main window's signal bar and speed label. For example, agc 30 shows 59 and agc -5
 * caps at 89, while 10 knots with gSpeedUnits 1 reads "18.5 Km/H".
 */
#include "shell/link_displays.h"

#include <algorithm>

#include "link/shared_state.h"
#include "link/vb_text.h"
#include "shell/frm_main.h"

namespace {
constexpr int kSignalBarMax = 89;
constexpr double kKnotsToKmh = 1.852;
}  // namespace

void ShowSignalLevel(int agc) {
    frmMain().ProgressBar1[0]->setValue(std::clamp(kSignalBarMax - agc, 0, kSignalBarMax));
}

void ShowRelativeSpeed(double knots) {
    frmMain().lblSpeed->setCaption(gSpeedUnits == 1 ? vb::Format(knots * kKnotsToKmh, "0.0") + " Km/H"
                                                    : vb::Format(knots, "0.0") + " Kts");
}

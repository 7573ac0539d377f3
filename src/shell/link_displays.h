#pragma once
// How the main window shows what the link reports, written by the receive loop, the status reply and the
// settings panel alike.
#include <string>

// The signal bar shows 89 less the receiver's gain figure, held inside the bar's range.
void ShowSignalLevel(int agc);
// The relative speed in knots, shown in the chosen unit ("0.0 Kts" or "0.0 Km/H").
void ShowRelativeSpeed(double knots);
// A power level as the modems count it (1 to 8): "FULL", or 3 dB less for each step below; "" for a level
// that is not known (0 after a new remote ID, before its status).
std::string PowerLevelText(int level);

#pragma once
// How the main window shows what the link reports, written by the receive loop, the status reply and the
// settings panel alike.
#include <string>

// The signal bar shows 89 less the receiver's gain figure, held inside the bar's range.
void ShowSignalLevel(int agc);
// The relative speed in knots, shown in the chosen unit ("0.0 Kts" or "0.0 Km/H").
void ShowRelativeSpeed(double knots);

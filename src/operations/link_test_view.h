#pragma once
// What the link test and the automatic configuration show on the main window; implemented by the shell.
#include <cstdint>
#include <string>

// Status-bar panel 2, the link's state.
void ShowLinkState(const std::string& text);
// Appended to the terminal pane as it came.
void AppendToTerminal(const std::string& text);
// The remote bit-rate index the settings panel shows (1 to 12), chosen or set.
int16_t RemoteBitRateShown();
// The signal bar and the relative-speed label, as the receive loop shows them.
void ShowSignalLevel(int agc);
void ShowRelativeSpeed(double knots);
// The remote's bit-rate index and power level as reported or set, shown as set (not blue).
void ShowRemoteBitRate(int16_t index);
void ShowRemotePower(int16_t level);
// The local modem's power level as set, shown as set.
void ShowLocalPower(int16_t level);
// The settings panel's unsaved-change marks brought in line with the values now stored.
void RecheckUnsavedChanges();

#pragma once
#include <string>

// The main window's noise bar (0 to 89).
void ShowNoiseLevel(int value);
// Status panel 2, the link state: as shown now, and replaced.
std::string ShownLinkState();
void ShowLinkState(const std::string& text);

#pragma once
// How the link and the operations put what they read on the main window. Declared here, below them,
// and implemented by the shell, so no operation reaches into the window's controls.
#include <string>

// --- link state and status bar
// Status panel 2: "COMMAND", "ON LINE", "WAITING FOR RESPONSE", ...
void ShowLinkState(const std::string& text);

// --- FSK tone tool
// The link state as status panel 2 shows it now (the tool puts it back when it closes).
std::string ShownLinkState();
// True in a run started for release tones only: the tool's closing button then reads "Exit".
bool ReleaseOnlyRun();

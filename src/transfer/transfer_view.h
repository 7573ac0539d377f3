#pragma once
// What the capture and the datalogger operations show on the main window; the main window implements it.
#include <string>

// Status panel 2, the link state.
void ShowLinkStateText(const std::string& text);
// Status panel 4: "CAPTURE ON" or "CAPTURE OFF" while on line; in command mode it stays empty.
void ShowCaptureState(bool on);
// Gives back the main window's eight top-level menus, the remote-ID SET and up-down, and both sides'
// bit-rate and power SET buttons and up-downs; nothing else.
void EnableMainControls();
// Of "&Enable Datalogger" and "&Disable Datalogger" only the one that changes the state is selectable.
void ShowDataloggerSwitch(bool loggerOn);
// The receive tick and the input line run while the modem stays in command mode (a download).
void ReceiveInCommandMode();

#pragma once
// Capturing received data to a file: every payload the remote unit sends while the capture is on goes
// into file 2, byte for byte.

// Off: asks for a file and starts a fresh capture into it. On: closes the file.
void ToggleCapture();
// Ends the capture, keeping what the file holds.
void StopCapture();

// Gives back the main window's eight top-level menus, the remote-ID SET and up-down, and both sides'
// bit-rate and power SET buttons and up-downs, after an operation took them away; nothing else (no status
// text, no timer, no mode).
void EnableMainControls();

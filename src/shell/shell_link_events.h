#pragma once
// The program's answer to what the link reports (link/link_events.h): the start-up windows and the main
// window following the modem's mode.

// Installs the shell's receiver of the link's events; the program and the test fixtures call it at start.
void InstallShellLinkEvents();

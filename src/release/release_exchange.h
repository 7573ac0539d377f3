#pragma once
// The release command itself, once the code has passed its checks: the command to the unit the window
// was opened for, the unit's verification of the code, the wait for the release's confirmation, and what
// follows (the automatic ranger after a confirmed release).
#include <string>

class FrmRelease;

void RunReleaseExchange(FrmRelease& window, const std::string& code);

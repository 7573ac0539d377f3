#pragma once
// The remote unit's status: query, parse, show.
#include <string>

// Get Remote Status: from on line back to on line.
void GetRemoteStatus();

// Parses a status reply into the main window and the shared state, re-querying once when it is garbled
// (a second garbled reply in a row ends the program). The modem stays in command mode. On a re-query the
// caller's `reply` receives the new reply. Returns true when a good status was read; false when the remote
// unit or the local modem fell silent on the way (its window has then been shown and the caller stops).
bool ParseRemoteStatus(std::string& reply, float timeout);

// Asks the remote unit for its status again after a garbled status or voltage reply, or ends the program
// when that was already done once without a good status since. `reply` receives the new reply; it waits
// `waitSeconds` + 5 s and parses with `parseTimeout`. Returns what ParseRemoteStatus returns.
bool RequeryRemoteStatus(std::string& reply, float waitSeconds, float parseTimeout);

#pragma once
// The remote unit's status: query, parse, show.
#include <string>

void GetRemoteStatus();
// Parses a status reply (re-querying once when garbled). Returns true when a good status was read;
// false when the remote or the local modem fell silent on the way (its window has then been shown).
bool ParseRemoteStatus(std::string& reply, float timeout);

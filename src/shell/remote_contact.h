#pragma once
// Contacting the remote unit: type, status, menus, on line; and the search for any unit in range.
void DetectRemoteModem();
void SearchRemoteId();

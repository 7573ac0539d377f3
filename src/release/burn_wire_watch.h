#pragma once
// One watcher for a burn-wire unit's word that its wire has burnt through. Armed when the release window
// starts waiting for it, it sees every character the program takes from the port, whoever reads it
// (either receive tick, a range or status reply read meanwhile, the reply to going on line), so a
// message split across reads, or read inside another operation's reply, is not missed.
// Starts watching, unless it already does (what it has seen so far counts).
void WatchForBurnWire();
// The message has come whole since the watch was armed.
bool BurnWireSeen();
// Tells the user once, and the watch ends: in the release window while it waits (it then opens the
// automatic ranger when closed), otherwise with the main window's notice.
void ReportBurnWireRelease();

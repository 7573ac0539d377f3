#pragma once
// The noise test: the local modem streams the ambient acoustic level it hears ("ATT2"); once a second the
// newest level goes on the graph of frmNoise and on the main window's noise bar, until the user halts
// the test or closes its window ("ATT1", back on line).

// Runs the test from the menu; returns when it has stopped and the modem is back on line (or the program
// is ending because the local modem fell silent).
void RunNoiseTest();
// The user stops the test (Halt Test, or closing its window). The running test stops at its next look
// at the flag, and only once however often this is called: "ATT1" only when the stream was started, and
// never in the middle of the start's escape or of another wait's exchange.
void StopNoiseTest();

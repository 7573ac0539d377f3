#pragma once
// Halting a file transfer: the bytes already with the local modem are still on their way over the link.
// The abort marks the cut in the data, escapes the modem when its forwarding delay is longer than the
// escape's guard time, and waits, with a window, for as long as the modem will still be transmitting.
#include <cstdint>

// The text that follows the last file bytes on the link, so the far side sees where the file was cut.
inline constexpr const char* kAbortMarker = "*****TRANSFER ABORTED*****";

// Characters a second the comm port sends at its speed; 0 when its settings name no speed.
double PortCharactersPerSecond();

// True when the modem would hold the bytes longer than the escape's guard time before forwarding them:
// the abort then escapes it to command mode and back.
bool AbortEscapes(int16_t s8);

// How long the modem still transmits after a halt: whole seconds, and whether the waiting window shows.
struct AbortWait {
    int32_t seconds = 0;
    bool window = true;
};
// `elapsed`: seconds the transmission clock ran (0 when it had not started); `count`: bytes handed to the
// port; `bitRate`: the local modem's transmit rate; `s8`: its forwarding delay in twentieths of a second.
AbortWait UploadAbortWait(float elapsed, int32_t count, int32_t bitRate, int16_t s8, bool escaped);

// Runs from the byte loop once a halt is seen, with the link on line. Returns when the wait is over (at
// once without the window), when a close of the main window is held, or as soon as the port has been
// closed under it. A port that does not empty in time gets no escape.
void AbortUpload(float elapsed, int32_t count, int32_t bitRate, int16_t s8);

#pragma once
// Data packets from the remote unit, as they arrive on the serial line while on line:
//   "DATA(" count "):" payload (exactly count bytes, any bytes) anything "<EOP>"
// where "anything" may hold the signal tag "AGC:" (2 characters) and the speed tag "SPD:" (5 characters).
// The payloads go to the terminal, the capture file (file 2) and the datalogger download file (file 3).
#include <cstddef>
#include <string>

// Takes every complete packet out of `buffer`, in order. Each payload is written unchanged to the capture
// and download files while they receive, and each packet's tags set the signal bar and the speed label.
// Returns the payloads' bytes as they came, one after another, for the terminal pane, which shows their line
// ends (PaneText::Received); "" when no packet was complete or every complete one was empty. An incomplete
// packet stays in `buffer` for the next chunk; text that cannot belong to a packet is dropped, so the buffer
// stays bounded whatever arrives.
std::string ParseDataPacket(std::string& buffer);

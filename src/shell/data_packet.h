#pragma once
// Data packets from the remote unit, as they arrive on the serial line while on line:
//   "DATA(" count "):" payload (exactly count bytes, any bytes) anything "<EOP>"
// where "anything" may hold the signal tag "AGC:" (2 characters) and the speed tag "SPD:" (5 characters).
// The payloads go to the terminal, the capture file (file 2) and the datalogger download file (file 3).
#include <cstddef>
#include <string>

// Takes every complete packet out of `buffer`, in order. Each payload is written unchanged to the capture
// and download files while they receive, and each packet's tags set the signal bar and the speed label.
// Returns the payloads as terminal text, CR LF, a lone CR and a lone LF each made CR LF, also where a
// packet's boundary cuts a CR LF (gRxShownEndsInCR carries its CR to the next packet, in this call or a
// later one); "" when no packet was complete. An incomplete packet stays in `buffer` for the next chunk; text
// that cannot belong to a packet is dropped, so the buffer stays bounded whatever arrives.
std::string ParseDataPacket(std::string& buffer);

#pragma once
// What some register values mean, in the words and tables the main window and the register dialog share:
// the acoustic bit rate of an S4 index and the test-packet length of an S12 code.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "link/packet_bytes.h"

// A bit-rate index (1 to 12) as its rate with the sign position (" 2400"); "" for an index without a rate.
std::string RateText(int index);

// The length of an S12 code; nothing for a code outside the table.
std::optional<int32_t> PacketBytes(int code);

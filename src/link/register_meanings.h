#pragma once
// What some register values mean, in the words and tables the main window and the register dialog share:
// the acoustic bit rate of an S4 index, the test-packet length of an S12 code and the range of S7.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "link/packet_bytes.h"

// A bit-rate index (1 to 12) as its rate with the sign position (" 2400"); "" for an index without a rate.
std::string RateText(int index);

// The length of an S12 code; nothing for a code outside the table.
std::optional<int32_t> PacketBytes(int code);

// The acoustic response time-out (S7, in half-seconds) a modem holds.
inline constexpr int kLowestS7 = 7;
inline constexpr int kHighestS7 = 140;
// An S7 outside that range was garbled on its way (a register text, a setting's reply): it counts as the
// nearest end, so that a wait sized by it is one a unit can need.
double BoundedS7(double s7);

#pragma once
// What some register values mean, in the words and tables the main window and the register dialog share:
// the acoustic bit rate of an S4 index and the test-packet length of an S12 code.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// A bit-rate index (1 to 12) as its rate with the sign position (" 2400"); "" for an index without a rate.
std::string RateText(int index);

// Test-packet length in bytes by the S12 code 0 to 7.
inline constexpr std::array<int32_t, 8> kPacketBytes{8, 32, 128, 256, 512, 1024, 2048, 4096};
// The length of an S12 code; nothing for a code outside the table.
std::optional<int32_t> PacketBytes(int code);

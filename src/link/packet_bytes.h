#pragma once
// The length of the local modem's test packet, set by its register S12.
#include <array>
#include <cstdint>

// Test-packet length in bytes by the S12 code 0 to 7.
inline constexpr std::array<int32_t, 8> kPacketBytes{8, 32, 128, 256, 512, 1024, 2048, 4096};
// The code the program sets when the modem holds none of these, and for the tests of the automatic
// configuration.
inline constexpr int16_t kStandardPacketCode = 3;

#pragma once
// The modem sends what it is handed in blocks of 4096 bytes, each with 40 bytes of its own and 1.2 s of
// turn-around: both the upload's estimate and the abort's wait count them.
#include <cstdint>

constexpr int64_t kBlockBytes = 4096;
constexpr int64_t kBlockOverhead = 40;
constexpr double kBlockSeconds = 1.2;

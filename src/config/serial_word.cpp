#include "config/serial_word.h"

#include <algorithm>

namespace {

constexpr int16_t k1200Code = 5;
constexpr int k1200Option = 4;
// Options 0 to 3 count the speed codes down from 3.
constexpr int16_t kHighestPlainCode = 3;

}  // namespace

// Read from the top as the modem's own tools read it: a value with stray high bits still shows its
// driver and speed.
SerialWordOptions SplitSerialWord(int16_t s3) {
    SerialWordOptions options;
    int v = s3;
    options.echo = v >= kEchoBit;
    if (options.echo) v %= kEchoBit;
    options.rs422 = v >= kRs422Bit;
    if (options.rs422) v %= kRs422Bit;
    if (v >= 0 && v <= kHighestPlainCode)
        options.baud = kHighestPlainCode - v;
    else if (v == k1200Code)
        options.baud = k1200Option;
    return options;
}

int16_t SpeedCode(int baudOption) {
    return baudOption == k1200Option ? k1200Code : static_cast<int16_t>(kHighestPlainCode - baudOption);
}

int16_t SerialWord(int16_t speedCode, bool rs422, bool echo) {
    return static_cast<int16_t>(speedCode + (rs422 ? kRs422Bit : 0) + (echo ? kEchoBit : 0));
}

int PortHandshaking(int16_t s11) {
    if (IsHardwareHandshaking(s11)) return 2;
    return s11 == 3 ? 1 : 0;
}

int NearestOption(int value, int options) {
    return std::clamp(value, 0, options - 1);
}

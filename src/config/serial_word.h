#pragma once
// The local modem's serial word (S3) and handshaking (S11), and how the PC's serial options map onto them.
#include <cstdint>
#include <optional>

// The PC speed options in their window order: 19200, 9600, 4800, 2400 and 1200 bit/s (option + 1 is the
// PC speed index into gPCBaudTable).
inline constexpr int kBaudOptions = 5;
inline constexpr int kCommOptions = 10;

inline constexpr int16_t kRs422Bit = 8;
inline constexpr int16_t kEchoBit = 128;

// S3 taken apart into the options that show it. A speed code no option names (4, 6, 7) gives no speed.
struct SerialWordOptions {
    std::optional<int> baud;  // the speed option
    bool rs422 = false;
    bool echo = false;
};
SerialWordOptions SplitSerialWord(int16_t s3);

// The S3 speed code of a speed option (0 = 19200 gives 3 ... 3 = 2400 gives 0, 4 = 1200 gives 5).
int16_t SpeedCode(int baudOption);
// The serial word of a speed code and the line driver and echo choices.
int16_t SerialWord(int16_t speedCode, bool rs422, bool echo);

// The modem's S11 (0 none, 1 and 2 RTS/CTS, 3 XON/XOFF) as the serial control counts handshaking
// (0 none, 1 XON/XOFF, 2 RTS/CTS). A value the modem does not know means none.
int PortHandshaking(int16_t s11);
inline constexpr int kHandOptions = 4;
// Hardware handshaking needs RTS/CTS lines, which an RS-422 line does not carry.
inline bool IsHardwareHandshaking(int16_t s11) {
    return s11 == 1 || s11 == 2;
}

// The option that shows a stored choice: the choice itself, or the nearest option when it lies outside.
int NearestOption(int value, int options);

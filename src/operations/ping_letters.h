#pragma once
// What the local modem takes in ping mode ("ATT4"): single raw letters, written without CR.
#include <string>

inline constexpr const char* kPingStart = "P";
inline constexpr const char* kPingStop = "S";
inline constexpr const char* kPingLeave = "X";

// The frequencies the slider offers, in kHz.
inline constexpr int kLowestPingKHz = 3;
inline constexpr int kHighestPingKHz = 42;

// The frequency as the modem takes it: "F", the kHz in decimal with any blanks trimmed, "K".
std::string PingFrequencyLetters(const std::string& kHzText);

#pragma once
// The acoustic frequency bands: the band number the program keeps (gFreqBand), the code the modem keeps
// in S24, and the band's name in the status bar and in the band window.
#include <array>
#include <cstdint>
#include <optional>

struct FrequencyBand {
    int16_t band;
    int16_t code;
    const char* panel;
    const char* caption;
};

// Band 0, "Non-Standard", is an S24 code outside the table: it has no code to send.
inline constexpr const char* kNonStandardCaption = "Non-Standard";
inline constexpr std::array<FrequencyBand, 5> kFrequencyBands{{
    {1, 56, "LOW FREQ BAND", "LF (9 - 14 kHz)"},
    {2, 100, "MID FREQ BAND", "MF (16 - 21 kHz)"},
    {3, 156, "HIGH FREQ BAND", "HF (25 - 30 kHz)"},
    {4, 31, "RLS 7-10K BAND", "Rls Low (7 - 10 kHz)"},
    {5, 81, "RLS 13-15K BAND", "Rls High (13 - 15 kHz)"},
}};

std::optional<FrequencyBand> BandByNumber(int band);
std::optional<FrequencyBand> BandByCode(int code);

#pragma once
// The link test: a test packet exchanged with the remote unit, its bit errors, gain and speed shown with
// advice on bit rate and power.
#include <cstdint>
#include <string>

// Acoustic Communication > Test: from on line back to on line.
void RunLinkTest();

// The figures of one link test as the advice weighs them.
struct LinkFigures {
    int16_t errors = 0;
    float snr = 0.0f;
    int16_t agc = 0;
};

// The box text: the counts line and the advice, or the note that the modem could not synchronise.
std::string LinkTestAdvice(const LinkFigures& figures, int32_t packetBytes);

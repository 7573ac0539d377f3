/*
 * Builds the ping frequency letters: " 12 " becomes "F12K".
 */
#include "operations/ping_letters.h"

#include "link/vb_text.h"

std::string PingFrequencyLetters(const std::string& kHzText) {
    return vb::Concat("F", vb::Trim(kHzText), "K");
}

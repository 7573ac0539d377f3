#include "operations/ping_letters.h"

#include "link/vb_text.h"

std::string PingFrequencyLetters(const std::string& kHzText) {
    return std::string("F").append(vb::Trim(kHzText)).append("K");
}

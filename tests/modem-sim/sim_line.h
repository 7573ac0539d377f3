#pragma once
// A simulated modem on a hand-moved clock, and readers that take replies apart the way the program's
// readers do: by counting characters and finding tags, written here independently of the program's code.
#include <gtest/gtest.h>

#include <string>

#include "modem-sim/sim_modem.h"

namespace simtest {

class SimLine : public ::testing::Test {
  protected:
    // Sends one command line (CR added) and returns everything that came back within `seconds`.
    std::string exchange(const std::string& command, double seconds = 0.5) {
        modem.hostWrite(command + "\r");
        return after(seconds);
    }
    // Moves time on and returns what arrived meanwhile.
    std::string after(double seconds) {
        t += seconds;
        return modem.takeDue();
    }

    double t = 0;
    modemsim::SimModem modem{[this] { return t; }};
};

// Characters from 1-based position `start`, at most `count` of them.
inline std::string mid(const std::string& text, size_t start, size_t count = std::string::npos) {
    return start - 1 < text.size() ? text.substr(start - 1, count) : std::string();
}

// The `count` characters after the first `tag` at or after 0-based `from` ("" when there is no tag).
inline std::string field(const std::string& text, const std::string& tag, size_t count, size_t from = 0) {
    const size_t at = text.find(tag, from);
    return at == std::string::npos ? std::string() : text.substr(at + tag.size(), count);
}

// The number at the start of a text, blanks skipped; 0 when there is none.
inline double leadingNumber(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    try {
        return std::stod(text.substr(first));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace simtest

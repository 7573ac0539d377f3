/*
 * Builds default register images for the local modem and remote units, and sample datalogger text
 * of an exact length.
 */
#include "modem-sim/remote_unit.h"

#include <algorithm>

namespace modemsim {

Registers defaultLocalRegisters() {
    return {
        {0, 52}, {1, 1},   {2, 0},  {3, 2},   {4, 5},    {5, 0},  {6, 8},  {7, 10}, {8, 4},
        {9, 1},  {10, 12}, {11, 0}, {12, 3},  {13, 3},   {14, 7}, {15, 0}, {16, 0}, {17, 1},
        {18, 1}, {19, 0},  {20, 0}, {24, 56}, {40, 150}, {44, 0}, {51, 8},
    };
}

Registers defaultRemoteRegisters(int id, UnitType type) {
    Registers regs = defaultLocalRegisters();
    regs[14] = 1;
    regs[15] = 1;
    regs[18] = id;
    regs[44] = static_cast<int>(type);
    return regs;
}

std::string sampleLog(long n) {
    std::string log;
    for (int line = 1; static_cast<long>(log.size()) < n; ++line)
        log.append("#")
            .append(std::to_string(line))
            .append(" T=12.4 P=101.3 D=")
            .append(std::to_string(100 + line % 50))
            .append("\r\n");
    // Whole lines are appended until n is reached, then the text is cut back to exactly n bytes,
    // possibly mid-line; zero or negative n gives an empty string.
    log.resize(static_cast<size_t>(std::max(n, 0L)));
    return log;
}

}  // namespace modemsim

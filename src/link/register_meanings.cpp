/*
 * Turns register values into what the windows show: an S4 index into its rate text, an S12 code
 * into its packet length, and S7 held inside its range.
 */
#include "link/register_meanings.h"

#include <algorithm>

#include "link/shared_state.h"
#include "link/vb_text.h"

std::string RateText(int index) {
    if (index < BaudRateTable::lower() || index > BaudRateTable::upper()) return "";
    return vb::Str(gBaudRates[index]);
}

std::optional<int32_t> PacketBytes(int code) {
    // A negative code, or one of 8 or more, gives nothing instead of reading past the table.
    if (code < 0 || code >= static_cast<int>(kPacketBytes.size())) return std::nullopt;
    return kPacketBytes[static_cast<std::size_t>(code)];
}

double BoundedS7(double s7) {
    // A garbled 200 counts as 140, and 2 counts as 7.
    return std::clamp(s7, static_cast<double>(kLowestS7), static_cast<double>(kHighestS7));
}

/*
 * Splits a noise-stream read around its first dash into its two hexadecimal levels.
 */
#include "link/noise_field.h"

#include "link/command_exchange.h"
#include "link/vb_text.h"

std::optional<NoiseField> SplitNoiseField(const std::string& read) {
    const long dash = vb::InStr(read, "-");
    // InStr counts from 1 and gives 0 when there is no dash, so "AB-CD" gives 3 and the first
    // level is read from position 1.
    if (dash < 3) return std::nullopt;
    return NoiseField{HexToLong(vb::Mid(read, dash - 2, 2)), HexToLong(vb::Mid(read, dash + 1, 2))};
}

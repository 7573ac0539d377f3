#pragma once
// One field of the local modem's noise stream ("ATT2"): two hexadecimal levels joined by "-". The
// start-up's input-signal check and the noise test both read it; each judges the two levels its own way.
#include <cstdint>
#include <optional>
#include <string>

struct NoiseField {
    int32_t before;  // the two characters before the first "-"
    int32_t after;   // the two after it (fewer when the text ends sooner)
};

// The field around the first "-" of a read; nothing when fewer than two characters stand before it. A
// character that is not a hexadecimal digit reads as 0, as HexToLong reads it.
std::optional<NoiseField> SplitNoiseField(const std::string& read);

/*
 * Finds a band in kFrequencyBands by its program number or its S24 code, taking the first match;
 * any other value, such as band 0, finds none.
 */
#include "config/frequency_band.h"

namespace {

template <class Matches>
std::optional<FrequencyBand> findBand(Matches matches) {
    for (const FrequencyBand& b : kFrequencyBands)
        if (matches(b)) return b;
    return std::nullopt;
}

}  // namespace

std::optional<FrequencyBand> BandByNumber(int band) {
    return findBand([band](const FrequencyBand& b) { return b.band == band; });
}

std::optional<FrequencyBand> BandByCode(int code) {
    return findBand([code](const FrequencyBand& b) { return b.code == code; });
}

/*
 * Turns a byte count and a rate-table index into the download time the confirmation window shows,
 * and into a wait length in seconds. It also builds the two count captions. The rate is in bits
 * per second, so bytes are divided by the rate over eight. Whole hours come from flooring, and the
 * minutes left over are rounded half to even.
 */
#include "transfer/download_estimate.h"

#include <cmath>

#include "link/shared_state.h"
#include "link/vb_text.h"

namespace {

constexpr double kBitsPerByte = 8;
constexpr double kMinutesPerHour = 60;
constexpr const char* kUnknown = "?";
// The slowest acoustic rate a unit sends at, bit/s.
constexpr double kSlowestRate = 140;
constexpr const char* kUnderAMinute = "<1";

}  // namespace

DownloadEstimate EstimateDownload(int32_t count, int16_t rateIndex) {
    if (rateIndex < gBaudRates.lower() || rateIndex > gBaudRates.upper() || gBaudRates[rateIndex] <= 0)
        return {0, kUnknown, kUnknown};
    // For example, 5000 bytes at 300 bit/s is 5000 / 37.5, about 133.3 s, which gives 0 hours and
    // RoundHalfEven(2.22) = 2 minutes.
    const double seconds = count / (gBaudRates[rateIndex] / kBitsPerByte);
    double hours = std::floor(seconds / 3600);
    double minutes = vb::RoundHalfEven(seconds / 60 - hours * 60);
    // The last half minute of an hour rounds up to the next hour, not to "60 Minutes".
    if (minutes >= kMinutesPerHour) {
        hours += 1;
        minutes = 0;
    }
    // Exactly 30 s gives 0.5 minutes, and half to even makes that 0, so it still shows "<1".
    const bool underAMinute = hours == 0 && minutes == 0;
    return {seconds, vb::Str(hours), underAMinute ? kUnderAMinute : vb::Str(minutes)};
}

double StreamSeconds(int64_t bytes, int16_t rateIndex) {
    const bool known =
        rateIndex >= gBaudRates.lower() && rateIndex <= gBaudRates.upper() && gBaudRates[rateIndex] > 0;
    // The slowest rate gives the longest time, so an unknown index never shortens a wait.
    const double rate = known ? gBaudRates[rateIndex] : kSlowestRate;
    return static_cast<double>(bytes) / (rate / kBitsPerByte);
}

std::string StoredBytesText(int32_t count) {
    return "There are " + vb::Str(count) + " Bytes Stored";
}

std::string DownloadingText(int32_t count) {
    return " Downloading" + vb::Str(count) + " bytes";
}

#pragma once
// How long the remote unit takes to send its datalogger, as the confirmation window shows it.
#include <cstdint>
#include <string>

struct DownloadEstimate {
    double seconds = 0;     // 0 when the rate is unknown
    std::string hoursText;  // whole hours, after one blank
    std::string
        minutesText;  // the minutes beyond them, rounded, after one blank; "<1" for under half a minute
};

// The time for `count` bytes at the remote unit's bit rate, index `rateIndex` of the rate table. A rate
// index outside the table gives "?" for both numbers: no time can be told.
DownloadEstimate EstimateDownload(int32_t count, int16_t rateIndex);

// How long the remote unit takes to send `bytes` at the bit rate of index `rateIndex`; at the slowest rate
// a unit sends at when the index names none, so that a wait sized by it is never too short.
double StreamSeconds(int64_t bytes, int16_t rateIndex);

// "There are  5000 Bytes Stored": the count in the confirmation window.
std::string StoredBytesText(int32_t count);
// " Downloading 5000 bytes": the count in the download window.
std::string DownloadingText(int32_t count);

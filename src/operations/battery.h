#pragma once
// Battery voltage of both modems and the modem's firmware version.
#include <cstdint>
#include <string>

#include "link/main_view.h"

// What reading a voltage reply came to.
enum class VoltageReading {
    Shown,       // the voltage label holds the reply's value (or a re-queried status updated it)
    TooBusy,     // the modem could not measure now; nothing shown
    Unreadable,  // a local reply without any value; the label says so
    Silent,      // the status re-query met a silent remote or local modem; its window has been shown
};

// The side a voltage reply comes from (kLocalSide, kRemoteSide): any side other than the local one is
// the remote unit.

// side 0 = the local modem (lblBatt(1), 16.0 V), any other value = the remote unit (lblBatt(3),
// gRemoteLowBatt). A remote reply without any value is asked for again as a status reply.
VoltageReading ReadBatteryVoltage(const std::string& reply, int16_t side);
// The same, for callers that only tell a busy modem apart: false only for a "Too busy" reply.
bool ParseBatteryVoltage(const std::string& reply, int16_t side);

void CheckLocalBattery();
void CheckRemoteBattery();
void ShowModemVersion();

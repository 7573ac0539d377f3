#pragma once
// Battery voltage of both modems and the modem's firmware version.
#include <cstdint>
#include <string>

// side 0 = the local modem, any other value = the remote unit. False only for a "Too busy" reply.
bool ParseBatteryVoltage(std::string& reply, int16_t side);
void CheckLocalBattery();
void CheckRemoteBattery();
void ShowModemVersion();

// Placeholder: replaced by the battery and version operations.
#include "operations/battery.h"

bool ParseBatteryVoltage(std::string&, int16_t) { return true; }
void CheckLocalBattery() {}
void CheckRemoteBattery() {}
void ShowModemVersion() {}

#pragma once
// One range measurement to the remote unit: asks the local modem to range, shows the distance at the
// configured speed of sound in the configured unit. The caller has put the local modem into command mode.
void MeasureRange();
// Acoustic Communication > Get Range: from on line, one measurement, back on line.
void GetRange();

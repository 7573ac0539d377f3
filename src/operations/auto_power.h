#pragma once
// The first step of the automatic configuration: the remote unit's transmit power chosen from the gain the
// local modem needed to hear its test packet, and the local modem set to the same level.
#include <cstdint>

// From command mode or on line; leaves the link in command mode with the progress window shown. A failure
// sets gAutoConfigRetry the first time only; a second one reports itself and goes back on line, leaving
// the flag set.
void AutoSetPowerLevel();

// A level the modems count (1 to 8); 0 stands for a remote unit whose status was never read.
bool PowerLevelKnown(int16_t level);

// The remote level after a test heard at gain `agc`: up for a weak signal, down for a strong one, by up to
// two steps and never outside 1 to 8.
int16_t PowerLevelAfterAgc(int16_t level, int16_t agc);

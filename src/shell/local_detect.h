#pragma once
// Finding a local modem left in command mode with echo on, and the acoustic input-signal check.
void DetectLocalModem();
void CheckInputSignal();

#pragma once
// Finding a local modem left in command mode with echo on, and the acoustic input-signal check.

// Sets gLocalModemFound: the modem answered the escape and took the S3 write that turns its echo off.
void DetectLocalModem();
// Listens to the acoustic input for 3 s; warns when nothing reaches the modem, else shows the noise level.
void CheckInputSignal();

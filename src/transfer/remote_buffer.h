#pragma once
// The remote unit's data buffer: how full it is.
// The caller has put the modem in command mode; sets gRemoteBufferBytes, the gauge and gNoRemoteResponse.
void CheckRemoteBuffer(float timeout, bool showBox);

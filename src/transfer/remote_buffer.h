#pragma once
// The remote unit's data buffer: how full it is.

// Asks the remote unit how many bytes its datalogger holds ("AT$BN"), sets gRemoteBufferBytes and the fill
// gauge, and shows the count when `showBox`. The caller has put the modem in command mode and returns it on
// line, unless gNoRemoteResponse is set: the remote was silent and ShowNoRemote has already run.
void CheckRemoteBuffer(float timeout, bool showBox);
// Datalogger > Check Remote Buffer: from on line, the count shown in a box, back on line.
void CheckDataloggerBuffer();

#pragma once
// The remote unit's datalogger: switching it on and off, and erasing what it holds. Each runs from on
// line through command mode back on line.
void EnableRemoteDatalogger();
void DisableRemoteDatalogger();
// Asks first; the erase cannot be undone.
void ClearRemoteBuffer();

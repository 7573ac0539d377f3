#pragma once
// Command mode and on-line mode of the local modem; the main window follows through LinkEvents.
void EnterCommandMode();
void GoOnline();
void ShowNoRemote();

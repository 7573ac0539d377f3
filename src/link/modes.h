#pragma once
// Command mode and on-line mode of the local modem, and the main window following them.
void EnterCommandMode();
void GoOnline();
void ShowNoRemote();
void DisableMainMenus();

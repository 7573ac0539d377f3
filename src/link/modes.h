#pragma once
// Command mode and on-line mode of the local modem; the main window follows through LinkEvents.
void EnterCommandMode();
void GoOnline();
void ShowNoRemote();
// A user's close of the main window while an operation or the start-up waits for the modem is held
// instead of run inside the wait: true when it was held. It is carried out, exit warning included, when
// the link is back on line (GoOnline), goes local-only, or the start-up has ended; a close that then goes
// through ends the program there, so nothing of the interrupted operation runs on against a closed port.
bool HoldCloseDuringOperation();
void CarryOutHeldClose();

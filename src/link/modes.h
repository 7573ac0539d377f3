#pragma once
// Command mode and on-line mode of the local modem; the main window follows through LinkEvents. Who may
// change the mode, and when, is the conversation's owner's to say (link/conversation.h).
#include "link/conversation.h"

// Takes the modem into command mode; the escape goes out only when the modem is not in command mode already.
void EnterCommandMode();
// Takes the modem back on line at the end of an exchange. "ATO" goes out only to a modem in command mode,
// and never while another exchange's wait runs or another holder holds the modem: the return on line belongs
// to the operation that left it.
void GoOnline();
void ShowNoRemote();

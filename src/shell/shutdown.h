#pragma once
// The end of a run and the pieces other windows borrow from it.
#include "platform/form.h"

// Gives the local modem back the registers kept for the end of the run (S13, S11 and, when the start-up
// changed it, S3) and stores them. A silent modem opens frmNoLocal, which ends the program.
void RestoreLocalModemSettings();

// Removes (true) or restores (false) a window's Close command: its Close box, Alt+F4 and, for a window
// without a Cancel button, Esc. The title bar stays.
void DisableCloseButton(platform::Form& form, bool flag);

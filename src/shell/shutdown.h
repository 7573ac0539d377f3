#pragma once
// The end of a run and the pieces other windows borrow from it.
#include "platform/form.h"

// Gives the local modem back the registers kept for the end of the run (S13, S11 and, when the start-up
// changed it, S3) and stores them. A silent modem opens frmNoLocal, which ends the program.
void RestoreLocalModemSettings();

// Windows of every layer remove their Close command; the shutdown's windows call it by this name.
using platform::DisableCloseButton;

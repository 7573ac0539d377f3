// Placeholder: replaced by the splash window.
#include "shell/frm_splash.h"

#include "shell/frm_main.h"

void StartProgram() { frmMain().Show(); }

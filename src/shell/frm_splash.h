#pragma once
// The splash window; loading it runs the whole start-up.
#include "platform/form.h"

class FrmSplash;
FrmSplash& frmSplash();
bool frmSplashLoaded();
// The program's entry into its own code: loads the splash.
void StartProgram();

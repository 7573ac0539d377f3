// Placeholder: closing the main window.
#include "shell/frm_main.h"

bool FrmMain::Form_QueryUnload(int) { return false; }
bool FrmMain::Form_Unload() { return false; }

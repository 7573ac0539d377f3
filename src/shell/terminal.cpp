// Placeholder: the receive loop, the input line and direct command mode.
#include "shell/frm_main.h"

void FrmMain::Timer1_Timer() {}
void FrmMain::Form_KeyDown(int, int) {}
void FrmMain::txtInput_KeyPress(int&) {}
void FrmMain::txtInput_Change() {}
void FrmMain::txtTerminal_Change() {}
void FrmMain::txtTerminal_GotFocus() {}
void FrmMain::txtTerminal_KeyPress(int&) {}
void FrmMain::connectTerminal() {}

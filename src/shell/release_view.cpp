// The release window's view of the main window, as link/main_view.h names it.
#include "link/main_view.h"
#include "shell/frm_main.h"

void RunReceiveTick() {
    frmMain().Timer1_Timer();
}

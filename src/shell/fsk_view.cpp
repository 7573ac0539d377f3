// The main window's side of the FSK tone tool: its link-state panel and the release-only run.
#include "link/main_view.h"
#include "shell/frm_main.h"

bool ReleaseOnlyRun() {
    return frmMain().RlsOnly;
}

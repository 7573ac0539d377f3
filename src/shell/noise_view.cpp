// The displays of the noise and ping tests.
#include "link/main_view.h"
#include "shell/frm_main.h"

void ShowNoiseLevel(int value) {
    frmMain().ProgressBar1[1]->setValue(value);
}

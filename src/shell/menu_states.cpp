#include "shell/menu_states.h"

#include <QAction>

#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace {

void checkOneOf(QAction& enable, QAction& disable, bool on) {
    enable.setChecked(on);
    disable.setChecked(!on);
}

}  // namespace

void SetChatMode(bool on) {
    FrmMain& m = frmMain();
    checkOneOf(*m.mnuFileChat, *m.mnuFileNoChat, on);
    gChatMode = on;
}

void SetCommandView(bool on) {
    FrmMain& m = frmMain();
    checkOneOf(*m.mnuDiagViewEnable, *m.mnuDiagViewDisable, on);
    gViewCommands = on;
}

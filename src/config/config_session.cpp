/*
 * Holds the installed register dialog peer in a file-local and answers for it, and opens or closes
 * the serial and advanced configuration windows; serial configuration opens modal only when
 * gConfigTarget is 2, and each close does nothing when its window is not loaded.
 */
#include "config/config_session.h"

#include <utility>

#include "config/frm_adv_config.h"
#include "config/frm_pc_config.h"
#include "link/shared_state.h"

namespace {
RegisterDialogPeer gPeer;
constexpr int16_t kEditOnlyTarget = 2;
}  // namespace

void SetRegisterDialogPeer(RegisterDialogPeer peer) {
    gPeer = std::move(peer);
}
bool RegisterDialogShown() {
    // A peer without a shown function counts as not shown.
    return gPeer.shown && gPeer.shown();
}
void CloseRegisterDialog() {
    if (gPeer.close) gPeer.close();
}

void ShowSerialConfiguration() {
    if (gConfigTarget == kEditOnlyTarget)
        frmPCConfig().ShowModal();
    else
        frmPCConfig().Show();
}

void ShowAdvancedSettings() {
    frmAdvConfig().Show();
}

void CloseSerialConfiguration() {
    if (frmPCConfigLoaded()) frmPCConfig().Unload();
}

void CloseAdvancedSettings() {
    if (frmAdvConfigLoaded()) frmAdvConfig().Unload();
}

#include "config/config_session.h"

#include <utility>

#include "config/frm_adv_config.h"
#include "config/frm_pc_config.h"
#include "link/shared_state.h"

namespace {
int gExchanges = 0;
RegisterDialogPeer gPeer;
constexpr int16_t kEditOnlyTarget = 2;
}  // namespace

ConfigExchange::ConfigExchange() {
    ++gExchanges;
}
ConfigExchange::~ConfigExchange() {
    --gExchanges;
}
bool ConfigExchange::running() {
    return gExchanges > 0;
}

void SetRegisterDialogPeer(RegisterDialogPeer peer) {
    gPeer = std::move(peer);
}
bool RegisterDialogShown() {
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

void CloseAdvancedSettings() {
    if (frmAdvConfigLoaded()) frmAdvConfig().Unload();
}

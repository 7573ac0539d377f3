#include "operations/auto_config.h"

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/auto_baud.h"
#include "operations/auto_power.h"
#include "operations/frm_auto_config.h"
#include "platform/clock.h"

namespace {
// The pause before the power step's one repeat; no window events meanwhile.
constexpr int kRetryPauseMs = 5000;
}  // namespace

void RunAutoConfiguration() {
    AutoSetPowerLevel();
    if (gAutoConfigRetry) {
        platform::Sleep(kRetryPauseMs);
        AutoSetPowerLevel();
        if (gAutoConfigRetry) {
            gAutoConfigRetry = false;
            frmAutoConfig().Hide();
            return;
        }
    }
    // The remote unit answers the sweep request with its sweep, which the bit-rate step reads.
    SendCommand("aty" + vb::Dec(gRemoteId));
    AutoSetBaudRate();
    frmAutoConfig().Hide();
    // The results leave the link in command mode until the user has read them: a close asked for during
    // the run is carried out now rather than after OK.
    CarryOutHeldActions();
}

#include "link/conversation.h"

#include <utility>
#include <vector>

#include "link/command_exchange.h"
#include "link/link_events.h"
#include "platform/program_end.h"

namespace {

ModemMode gMode = ModemMode::Unknown;
// How many window exchanges started with TalkToModem are running (they nest when one opens a window whose
// buttons talk to the modem in turn).
int gExchanges = 0;
int gHolds = 0;
std::vector<std::function<void()>> gHeld;
bool gCloseHeld = false;

class ExchangeRunning {
  public:
    ExchangeRunning() { ++gExchanges; }
    ~ExchangeRunning() { --gExchanges; }
    ExchangeRunning(const ExchangeRunning&) = delete;
    ExchangeRunning& operator=(const ExchangeRunning&) = delete;
};

}  // namespace

ModemMode CurrentModemMode() {
    return gMode;
}

void NoteModemMode(ModemMode mode) {
    gMode = mode;
}

bool ModemBusy() {
    return AnyWaitRunning() || gExchanges > 0 || gHolds > 0;
}

void TakeModemHold() {
    ++gHolds;
}

void GiveBackModemHold() {
    if (gHolds == 0) return;
    --gHolds;
    CarryOutHeldActions();
}

bool ModemHoldOn() {
    return gHolds > 0;
}

bool HeldActionsPending() {
    return !gHeld.empty() || gCloseHeld;
}

bool TalkToModem(const std::function<void()>& exchange) {
    if (ModemBusy()) return false;
    {
        const ExchangeRunning running;
        exchange();
    }
    CarryOutHeldActions();
    return true;
}

// Window events run only inside a wait: an action asked for while none runs comes from the exchange's own
// code (its end closing its window) or between exchanges, and goes ahead.
bool HoldWhileModemBusy(std::function<void()> action) {
    if (!AnyWaitRunning()) return false;
    gHeld.push_back(std::move(action));
    return true;
}

bool HoldUnloadWhileModemBusy(platform::Form& window, int reason) {
    return HoldWhileModemBusy([&window, reason] { window.Unload(reason); });
}

bool HoldCloseDuringOperation() {
    if (!AnyWaitRunning()) return false;
    gCloseHeld = true;
    return true;
}

bool CloseHeld() {
    return gCloseHeld;
}

void CarryOutHeldActions() {
    // One at a time: an action may itself start an exchange, and what it holds waits for the next end.
    while (!gHeld.empty() && !ModemBusy()) {
        const std::function<void()> action = std::move(gHeld.front());
        gHeld.erase(gHeld.begin());
        action();
    }
    if (!gCloseHeld || ModemBusy()) return;
    gCloseHeld = false;
    if (linkEvents().CloseMainWindow()) platform::EndProgram();
}

void ResetConversation() {
    gMode = ModemMode::Unknown;
    gHolds = 0;
    gHeld.clear();
    gCloseHeld = false;
}

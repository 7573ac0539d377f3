#include "link/conversation.h"

#include <algorithm>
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
std::vector<const void*> gHolders;
std::vector<std::function<void()>> gHeld;
bool gCloseHeld = false;

class ExchangeRunning {
  public:
    ExchangeRunning() { ++gExchanges; }
    ~ExchangeRunning() { --gExchanges; }
    ExchangeRunning(const ExchangeRunning&) = delete;
    ExchangeRunning& operator=(const ExchangeRunning&) = delete;
};

// A wait runs or a window's exchange is under way.
bool ExchangeUnderWay() {
    return AnyWaitRunning() || gExchanges > 0;
}

bool Holds(const void* holder) {
    return std::find(gHolders.begin(), gHolders.end(), holder) != gHolders.end();
}

bool LetGo(const void* holder) {
    const auto held = std::find(gHolders.begin(), gHolders.end(), holder);
    if (held == gHolders.end()) return false;
    gHolders.erase(held);
    return true;
}

}  // namespace

ModemMode CurrentModemMode() {
    return gMode;
}

void NoteModemMode(ModemMode mode) {
    gMode = mode;
}

bool ModemBusy() {
    return ExchangeUnderWay() || ModemHoldOn();
}

void TakeModemHold(const void* holder) {
    if (!Holds(holder)) gHolders.push_back(holder);
}

void GiveBackModemHold(const void* holder) {
    if (LetGo(holder)) CarryOutHeldActions();
}

void DropModemHold(const void* holder) {
    LetGo(holder);
}

bool ModemHoldOn() {
    return !gHolders.empty();
}

bool ModemBusyBesides(const void* holder) {
    return ExchangeUnderWay() || gHolders.size() > (Holds(holder) ? 1u : 0u);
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

// Window events run only inside a wait or while a hold is on: an action asked for otherwise comes from the
// exchange's own code (its end closing its window) or between exchanges, and goes ahead.
bool HoldWhileModemBusy(std::function<void()> action) {
    if (!AnyWaitRunning() && !ModemHoldOn()) return false;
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
    if (!gCloseHeld || ExchangeUnderWay()) return;
    gCloseHeld = false;
    if (linkEvents().CloseMainWindow()) platform::EndProgram();
}

void ResetConversation() {
    gMode = ModemMode::Unknown;
    gHolders.clear();
    gHeld.clear();
    gCloseHeld = false;
}

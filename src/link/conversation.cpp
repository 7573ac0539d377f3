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
struct Hold {
    const void* holder;
    std::string what;
};
std::vector<Hold> gHolds;
std::vector<std::function<void()>> gHeld;
bool gCloseHeld = false;

// Who may speak at this level of event dispatch: the exchanges and holder steps opened here, and the
// holders taking their step. A wait's window events start from none.
int gSpeakers = 0;
std::vector<const void*> gSteps;
std::vector<std::string> gStray;

std::vector<const ModemAvailabilityWatch*> gWatchers;
std::string gLastReason;

class ExchangeRunning {
  public:
    ExchangeRunning() {
        ++gExchanges;
        ++gSpeakers;
        NoteModemAvailability();
    }
    ~ExchangeRunning() {
        --gExchanges;
        --gSpeakers;
        NoteModemAvailability();
    }
    ExchangeRunning(const ExchangeRunning&) = delete;
    ExchangeRunning& operator=(const ExchangeRunning&) = delete;
};

// A wait runs or a window's exchange is under way.
bool ExchangeUnderWay() {
    return AnyWaitRunning() || gExchanges > 0;
}

std::vector<Hold>::iterator FindHold(const void* holder) {
    return std::find_if(gHolds.begin(), gHolds.end(), [holder](const Hold& h) { return h.holder == holder; });
}

bool Holds(const void* holder) {
    return FindHold(holder) != gHolds.end();
}

bool LetGo(const void* holder) {
    const auto held = FindHold(holder);
    if (held == gHolds.end()) return false;
    gHolds.erase(held);
    NoteModemAvailability();
    return true;
}

bool Stepping(const void* holder) {
    return std::find(gSteps.begin(), gSteps.end(), holder) != gSteps.end();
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

void TakeModemHold(const void* holder, const std::string& what) {
    if (Holds(holder)) return;
    gHolds.push_back({holder, what});
    NoteModemAvailability();
}

void GiveBackModemHold(const void* holder) {
    if (LetGo(holder)) CarryOutHeldActions();
}

void DropModemHold(const void* holder) {
    LetGo(holder);
}

bool ModemHoldOn() {
    return !gHolds.empty();
}

bool ModemBusyBesides(const void* holder) {
    return ExchangeUnderWay() || gHolds.size() > (Holds(holder) ? 1u : 0u);
}

bool HeldByAnother() {
    return std::any_of(gHolds.begin(), gHolds.end(), [](const Hold& h) { return !Stepping(h.holder); });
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

bool TalkToModemFromHere(const std::function<void()>& exchange) {
    if (gSpeakers == 0) return TalkToModem(exchange);
    exchange();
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
    // One at a time: an action may itself start an exchange, and what it holds waits for the next end. Only
    // what was held when this end came: an action held again on its way waits for the next end too, instead
    // of coming round here for ever.
    for (size_t due = gHeld.size(); due > 0 && !gHeld.empty() && !ModemBusy(); --due) {
        const std::function<void()> action = std::move(gHeld.front());
        gHeld.erase(gHeld.begin());
        action();
    }
    if (!gCloseHeld || ExchangeUnderWay()) return;
    gCloseHeld = false;
    if (linkEvents().CloseMainWindow()) platform::EndProgram();
}

std::string ModemBusyReason() {
    if (!gHolds.empty()) return "The modem is busy with " + gHolds.front().what + ".";
    if (ExchangeUnderWay()) return "The modem is busy with another operation.";
    return "";
}

ModemAvailabilityWatch::ModemAvailabilityWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    gWatchers.push_back(this);
}

ModemAvailabilityWatch::~ModemAvailabilityWatch() {
    std::erase(gWatchers, this);
}

void NoteModemAvailability() {
    std::string reason = ModemBusyReason();
    if (reason == gLastReason) return;
    gLastReason = std::move(reason);
    // A watcher may end (its window unloads) while the others are told.
    const std::vector<const ModemAvailabilityWatch*> watchers = gWatchers;
    for (const ModemAvailabilityWatch* watcher : watchers)
        if (std::find(gWatchers.begin(), gWatchers.end(), watcher) != gWatchers.end()) watcher->tell();
}

HolderStep::HolderStep(const void* holder) {
    ++gSpeakers;
    gSteps.push_back(holder);
}

HolderStep::~HolderStep() {
    --gSpeakers;
    gSteps.pop_back();
}

EventsInsideWait::EventsInsideWait() : speakers_(std::exchange(gSpeakers, 0)), steps_(std::move(gSteps)) {
    gSteps.clear();
}

EventsInsideWait::~EventsInsideWait() {
    gSpeakers = speakers_;
    gSteps = std::move(steps_);
}

void NoteCommandSent(const std::string& command) {
    if (gSpeakers == 0) gStray.push_back(command);
}

const std::vector<std::string>& StrayCommands() {
    return gStray;
}

void ResetConversation() {
    gMode = ModemMode::Unknown;
    gHolds.clear();
    gHeld.clear();
    gCloseHeld = false;
    gStray.clear();
    gLastReason.clear();
}

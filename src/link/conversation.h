#pragma once
// The one owner of the conversation with the local modem. It knows which mode the modem is in, so the escape
// goes out only to a modem on line and "ATO" only to one in command mode; and it knows when an exchange is
// running, so nothing reached from inside that exchange (a button, a menu item, a Cancel or a close pressed
// while it waits) starts a second one or ends its command mode. Windows ask it before they talk to the modem.
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"

// What the modem was last told: the escape puts it in command mode, "ATO" on line. Unknown before the
// program has settled it (start-up); both the escape and "ATO" go out then.
enum class ModemMode { Unknown, Command, OnLine };
ModemMode CurrentModemMode();
void NoteModemMode(ModemMode mode);

// True while an exchange holds the modem: a wait for a reply runs (window events run only inside one), or a
// window's exchange started with TalkToModem has not ended (its message boxes let events run too). Whatever
// runs now was reached from inside that exchange and must not send a command or change the modem's mode.
bool ModemBusy();

// A hold of the modem between waits: an operation that keeps the modem for its own next step across timer
// ticks (a download streaming in), or a window that keeps command mode for its next press (the download
// time window). The holder is whatever names it (its window, its operation's own variable); `what` says
// what it is doing, for the windows whose buttons wait for it ("the datalogger download"). While one is
// on, ModemBusy() is true; giving the last one back carries out what was held. Taking a hold twice, or
// giving back one not taken, changes nothing.
void TakeModemHold(const void* holder, const std::string& what);
void GiveBackModemHold(const void* holder);
// The end of the run ends a hold without carrying out what it held: the close unloads every window itself.
void DropModemHold(const void* holder);
bool ModemHoldOn();
// True while something other than `holder`'s own hold keeps the modem: a wait, an exchange, another hold.
// The holder's own next step must not cut into it.
bool ModemBusyBesides(const void* holder);

// True while an action or the main window's close waits to be carried out.
bool HeldActionsPending();

// Why a button that would talk to the modem cannot act now, as a line its window shows ("The modem is busy
// with the datalogger download."); "" while the modem is free.
std::string ModemBusyReason();
// Tells its window each time the modem is taken or let go (a wait, an exchange or a hold starts or ends),
// for as long as it lives, so the window's buttons that talk to the modem follow ModemBusy().
class ModemAvailabilityWatch {
  public:
    explicit ModemAvailabilityWatch(std::function<void()> changed);
    ~ModemAvailabilityWatch();
    ModemAvailabilityWatch(const ModemAvailabilityWatch&) = delete;
    ModemAvailabilityWatch& operator=(const ModemAvailabilityWatch&) = delete;
    void tell() const { changed_(); }

  private:
    std::function<void()> changed_;
};
// Called where waits start and end.
void NoteModemAvailability();

// Who speaks to the modem. A command line goes out from an exchange (TalkToModem), from a holder's own step
// (its button, its tick, its unload) or from the run's own steps (the start-up, the end of the run). Window
// events that run inside a wait speak for none of these: whatever they reach must ask the owner first.
class HolderStep {
  public:
    explicit HolderStep(const void* holder);
    ~HolderStep();
    HolderStep(const HolderStep&) = delete;
    HolderStep& operator=(const HolderStep&) = delete;
};
// Wraps the window events a wait lets run.
class EventsInsideWait {
  public:
    EventsInsideWait();
    ~EventsInsideWait();
    EventsInsideWait(const EventsInsideWait&) = delete;
    EventsInsideWait& operator=(const EventsInsideWait&) = delete;

  private:
    int speakers_;
    std::vector<const void*> steps_;
};
// Every command line and escape is noted as it goes out; one that nobody spoke for is kept, so that a path
// that cuts into the conversation shows in a test instead of at sea.
void NoteCommandSent(const std::string& command);
const std::vector<std::string>& StrayCommands();
// True while a hold of someone other than the holder taking its own step is on: the modem's mode is that
// holder's, and only it takes the modem on line.
bool HeldByAnother();

// Runs a window's exchange with the modem unless the modem is busy (then nothing, and false). What was held
// while it ran is carried out once it has ended.
bool TalkToModem(const std::function<void()>& exchange);

// Runs `exchange` as a step of the exchange or holder's step whose own code reached it (an exchange's end
// that closes the main window), else as an exchange of its own, as TalkToModem does.
bool TalkToModemFromHere(const std::function<void()>& exchange);

// A Cancel, a Close box or an unload that would cut into the running exchange: held (true) while one of its
// waits runs or a hold is on, and carried out, through the same path, once the exchange or the hold has
// ended. False: go on now.
bool HoldWhileModemBusy(std::function<void()> action);
// A window's query-unload during such a wait: its unload is held and runs later for the same reason.
bool HoldUnloadWhileModemBusy(platform::Form& window, int reason);

// A user's close of the main window, held while a wait runs. It runs after every other held action, once
// no exchange runs; the program ends there when the window does close, so the interrupted operation never
// reaches the closed port. A hold between waits does not keep it waiting: the close ends a download (which
// may run for hours) and the time window itself.
bool HoldCloseDuringOperation();
// True while such a close waits: an operation that runs until the user stops it ends itself then.
bool CloseHeld();

// Carries out what was held, once nothing holds the modem any more. The end of every exchange calls it:
// GoOnline, the switch to local-only, the end of the start-up and of the break, and TalkToModem.
void CarryOutHeldActions();

// Forgets what was held and the mode, as at program start.
void ResetConversation();

#include "link/modes.h"

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/shared_state.h"
#include "platform/mouse_pointer.h"

void EnterCommandMode() {
    if (gLocalOnly) return;
    gOnLine = false;
    linkEvents().ModeChanged(false);
    platform::setMousePointer(platform::Pointer::Hourglass);
    // A modem in command mode would take a second escape as the start of the next command line.
    if (CurrentModemMode() == ModemMode::Command) return;
    // The escape goes out bare: a CR after it would be taken as a command.
    NoteCommandSent("+++");
    CommPort().output("+++");
    NoteModemMode(ModemMode::Command);
    ShowTerminalText("+++");
    // The modem's answer to the escape is not judged: a missed escape shows in the operation's own reply.
    WaitAndReadPort(1.0f);
}

void GoOnline() {
    // Nothing goes to a closed port (the end of the run closed it under a window that is closing now). A
    // window left standing in command mode beside a hold closes without it: the holder returns the link.
    if (gLocalOnly || AnyWaitRunning() || HeldByAnother() || !CommPort().portOpen()) return;
    if (CurrentModemMode() != ModemMode::OnLine) {
        SendCommand("ATO");
        if (WaitForResponse(2.0f, 27).empty()) {
            linkEvents().LocalModemLost();
            return;
        }
        NoteModemMode(ModemMode::OnLine);
    }
    gOnLine = true;
    platform::setMousePointer(platform::Pointer::Default);
    gRxBuffer.clear();
    EndTerminalStream();
    linkEvents().ModeChanged(true);
    CarryOutHeldActions();
}

void ShowNoRemote() {
    gRemoteRegsValid = false;
    const bool wasFound = gRemoteFound;
    linkEvents().RemoteSilent(wasFound);
    if (wasFound) {
        if (!gReleaseFormOpen) GoOnline();
    } else {
        // Going on without a remote unit ends the operation on line, without GoOnline.
        CarryOutHeldActions();
    }
}

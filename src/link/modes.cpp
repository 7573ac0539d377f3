#include "link/modes.h"

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/shared_state.h"
#include "platform/mouse_pointer.h"
#include "platform/program_end.h"

namespace {
bool gCloseHeld = false;
}  // namespace

void EnterCommandMode() {
    if (gLocalOnly) return;
    gOnLine = false;
    linkEvents().ModeChanged(false);
    platform::setMousePointer(platform::Pointer::Hourglass);
    // The escape goes out bare: a CR after it would be taken as a command.
    CommPort().output("+++");
    ShowTerminalText("+++");
    // The modem's answer to the escape is not judged: a missed escape shows in the operation's own reply.
    WaitAndReadPort(1.0f);
}

void GoOnline() {
    if (gLocalOnly) return;
    SendCommand("ATO");
    if (WaitForResponse(2.0f, 27).empty()) {
        linkEvents().LocalModemLost();
        return;
    }
    gOnLine = true;
    platform::setMousePointer(platform::Pointer::Default);
    gRxBuffer.clear();
    linkEvents().ModeChanged(true);
    CarryOutHeldClose();
}

void ShowNoRemote() {
    gRemoteRegsValid = false;
    const bool wasFound = gRemoteFound;
    linkEvents().RemoteSilent(wasFound);
    if (wasFound) {
        if (!gReleaseFormOpen) GoOnline();
    } else {
        // Going on without a remote unit ends the operation on line, without GoOnline.
        CarryOutHeldClose();
    }
}

// Window events run only inside a wait, so a close that arrives while none runs comes between operations.
bool HoldCloseDuringOperation() {
    if (!AnyWaitRunning()) return false;
    gCloseHeld = true;
    return true;
}

void CarryOutHeldClose() {
    if (!gCloseHeld || AnyWaitRunning()) return;
    gCloseHeld = false;
    if (linkEvents().CloseMainWindow()) platform::EndProgram();
}

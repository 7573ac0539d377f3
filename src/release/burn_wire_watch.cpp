/*
 * Keeps one static Watch holding whether the input tap is installed and whether the whole message
 * has been matched. The message match is fed each batch of bytes that Input hands out, so a match
 * can span reads. WatchForBurnWire installs the tap. ReportBurnWireRelease removes it and resets
 * the state before telling the user. A form-registry hook, added once on first access, also resets
 * the state.
 */
#include "release/burn_wire_watch.h"

#include <string>

#include "link/chunk_watch.h"
#include "link/comm_port.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "release/frm_release.h"

namespace {

constexpr const char* kBurnWireMessage = "Burn Wire Released, unit tilted";

struct Watch {
    bool armed = false;
    bool seen = false;
    ChunkWatch message{kBurnWireMessage};
};

Watch& watch() {
    static Watch state;
    static const bool registered = [] {
        // A fresh program (a test starting afresh) watches nothing.
        platform::FormRegistry::instance().add([] { state = Watch{}; });
        return true;
    }();
    (void)registered;
    return state;
}

void Disarm() {
    // The tap is cleared only when this watch installed it, so resetting an unarmed watch leaves
    // any other tap in place.
    if (watch().armed) CommPort().setInputTap({});
    watch() = Watch{};
}

}  // namespace

void WatchForBurnWire() {
    // Arming again keeps both the seen flag and any partly matched message.
    if (watch().armed) return;
    watch().armed = true;
    CommPort().setInputTap([](const std::string& bytes) {
        if (watch().message.seen(bytes)) watch().seen = true;
    });
}

bool BurnWireSeen() {
    return watch().seen;
}

void ReportBurnWireRelease() {
    Disarm();
    // A waiting release window takes the report itself, and no notice is shown.
    if (frmReleaseLoaded() && frmRelease().awaitingBurnWire()) {
        frmRelease().burnWireReleased();
        return;
    }
    // Cleared before the box: a tick that runs while it is open must not show it again.
    gReleasePending = false;
    platform::MsgBox("The Vexlo Modem has been released. Use the Auto-Range command to track it.",
                     platform::vbInformation, "KestrovinPC");
}

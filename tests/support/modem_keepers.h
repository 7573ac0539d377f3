#pragma once
// The ways another operation keeps the modem while the user acts: its wait for a reply, a window's
// exchange (its message boxes let events run), a hold between waits (a download streaming in).
#include <functional>
#include <vector>

#include "link/command_exchange.h"
#include "link/conversation.h"

namespace testing_support {

struct ModemKeeper {
    const char* what;
    // Runs `act` while the modem is kept, and lets it go afterwards.
    std::function<void(const std::function<void()>& act)> keep;
};

inline std::vector<ModemKeeper> ModemKeepers() {
    static const char download = 0;
    return {
        {"a wait",
         [](const std::function<void()>& act) {
             const WaitRunning waiting;
             act();
         }},
        {"a window's exchange", [](const std::function<void()>& act) { TalkToModem(act); }},
        {"a hold between waits",
         [](const std::function<void()>& act) {
             TakeModemHold(&download, "the datalogger download");
             act();
             GiveBackModemHold(&download);
         }},
    };
}

}  // namespace testing_support

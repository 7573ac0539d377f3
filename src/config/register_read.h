#pragma once
// Reading the whole register set of the modem the configuration windows address (gConfigTarget) into
// the register image, just before a configuration window opens.

namespace config {

// The configuration windows' targets.
enum Target : int { kNoTarget = 0, kLocalTarget = 1, kRemoteTarget = 2, kPredeploymentTarget = 3 };

enum class RegisterRead {
    Done,        // the image holds the modem's registers and gModemVersion its firmware
    NoReply,     // the local modem or the remote unit was silent, and its handling has run
    Incomplete,  // a register the dialog shows or writes was missing or garbled: the image is as it was
};

}  // namespace config

// Leaves the local modem in command mode whatever the outcome (unless the no-remote handling has
// settled it): the window opened next, or the caller, returns it on line.
config::RegisterRead ReadModemRegisters();

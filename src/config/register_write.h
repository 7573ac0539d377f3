#pragma once
// Writing the register dialog's edit copy (gRegNew) to the modem it addresses, storing it there, and
// the factory reset: the command texts as values, and the exchanges that send them.
#include <cstdint>
#include <string>
#include <vector>

#include "link/shared_state.h"

namespace config {

// The registers whose edit differs from the value the modem is known to hold, in the order given
// (gConfigRegs: the order Set compares, writes and commits them).
std::vector<int16_t> ChangedRegisters(const RegValueImage& edit, const RegValueImage& known,
                                      const ConfigRegTable& order);

// One local register write: "ATS" n "=" v.
std::string LocalWriteCommand(int reg, int value);
// The remote write of the changed registers: one register as ",EW" n "=" v; two or more as the span
// from the lowest to the highest changed register, ",EW" lo ":" hi "=", then every register of the
// span (changed or not) from the edit copy, each followed by a blank.
std::string RemoteWriteCommand(int16_t remoteId, const std::vector<int16_t>& changed,
                               const RegValueImage& edit);

// How an exchange of Set or the factory reset ended.
enum class WriteOutcome {
    Done,
    LocalModemLost,  // the local modem was silent: "Lost Local Communication" is on screen
    RemoteSilent,    // the remote unit was silent: the no-remote handling has settled the link
};

// The local writes in the given order, then "AT&W" when anything was written.
WriteOutcome WriteLocalRegisters(const std::vector<int16_t>& changed);
// One remote write of the changed registers (nothing is sent when none changed); `baseTimeout` is the
// remote time-out when Set started.
WriteOutcome WriteRemoteRegisters(const std::vector<int16_t>& changed, float baseTimeout);
// ",ES": the remote unit takes up its changed serial settings.
WriteOutcome ApplyRemoteSerial(float baseTimeout);
// "AT&F", then "AT&W": the local modem back to its factory values, stored.
WriteOutcome ResetLocalToFactory();

// The known values take the edit copy's, for the registers the dialog writes only.
void CommitRegisters();

}  // namespace config

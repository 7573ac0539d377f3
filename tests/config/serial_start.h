#pragma once
// Where the live serial configuration's tests start: the local modem at 9600 bit/s over RS-232 without
// handshaking, the port open at that speed, and the predeployment target, whose SET changes both.
#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "modem-sim/sim_modem.h"

namespace config_tests {

inline void StartAtRs232WithoutHandshaking(modemsim::SimModem& modem) {
    InitGlobals();
    modem.setReg(3, 2);
    modem.setReg(11, 0);
    gPCBaudIndex = 2;
    OpenCommPort();
    gRegValue[3] = 2;
    gRegValue[11] = 0;
    gConfigTarget = 3;
}

}  // namespace config_tests

#pragma once
// A test world with a modem on the serial line: the platform doubles of PlatformFixture, and a simulated
// local modem cabled to COM1 (the port the per-user store names) with a healthy remote unit, ID 7, that it
// addresses. Tests switch faults on through `modem` and look at `modem.transcript()`.
#include <string>
#include <vector>

#include "modem-sim/sim_modem.h"
#include "modem-sim/sim_serial.h"
#include "platform_fixture.h"

namespace testing_support {

class SimFixture : public PlatformFixture {
  protected:
    SimFixture();
    ~SimFixture() override;

    // The port number the program reads from the per-user store, written as the program keeps it (" 1").
    void setCommPortSetting(int port);
    // The link as a finished start-up leaves it: port open, remote unit 7 found and reporting to this modem
    // (ID 1), its replies within the remote time-out (S7 = 10 half-seconds).
    void linkAfterStartUp();
    // Replaces the remote unit with one of this ID and type, and points the local modem at it (S14).
    modemsim::RemoteUnit& useRemote(int id, modemsim::UnitType type = modemsim::UnitType::Modem);

    // Command lines ("AT...") that reached the modem on line, where it passes them to the remote unit as
    // data.
    std::vector<std::string> commandLinesOnLine() const;
    // How many bare escapes ("+++") the program wrote.
    int escapesSent() const;

    modemsim::SimModem modem;
    modemsim::SimSerialFactory serialPorts;
};

}  // namespace testing_support

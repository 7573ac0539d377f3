/*
 * Wires a simulated modem in as the serial factory and stores the port and target remote the
 * program will read. The query helpers read the modem's protocol faults and transcript.
 */
#include "sim_fixture.h"

#include <string>

#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/form.h"

namespace testing_support {

// The modem reads the fixture's virtual clock, so its timing follows virtual time. modem is
// declared before serialPorts, so it is built before serialPorts takes it.
SimFixture::SimFixture() : modem([this] { return clock.monotonic(); }), serialPorts(modem) {
    platform::setSerialFactory(&serialPorts);
    setCommPortSetting(1);
    useRemote(7);
}

SimFixture::~SimFixture() {
    // Windows own serial controls that talk to the modem: they go while it still exists.
    platform::FormRegistry::instance().resetAll();
    platform::setSerialFactory(nullptr);
}

void SimFixture::setCommPortSetting(int port) {
    settings.save("KestrovinPC", "Comms", "CommPort", std::string(" ").append(std::to_string(port)));
}

void SimFixture::linkAfterStartUp() {
    InitGlobals();
    OpenCommPort();
    // Set directly, without any start-up exchange with the modem, to the values a successful
    // start-up would leave.
    gRemoteId = 7;
    gLocalAddress = 1;
    gRemoteTimeout = 7.0f;
    gRegText[7] = "010";
    gRemoteFound = true;
}

modemsim::RemoteUnit& SimFixture::useRemote(int id, modemsim::UnitType type) {
    // Every remote with an ID from 0 to 99 is removed before the new one is added.
    for (int other = 0; other <= 99; ++other) modem.removeRemote(other);
    modem.setReg(14, id);
    return modem.addRemote(id, type);
}

std::vector<std::string> SimFixture::commandLinesOnLine() const {
    std::vector<std::string> lines;
    for (const auto& fault : modem.protocolFaults())
        if (fault.kind == modemsim::ProtocolFault::Kind::CommandLineOnLine) lines.push_back(fault.line);
    return lines;
}

int SimFixture::escapesSent() const {
    int n = 0;
    for (const auto& e : modem.transcript().events())
        if (e.kind == modemsim::TranscriptEvent::Kind::HostRaw && e.text == "+++") ++n;
    return n;
}

}  // namespace testing_support

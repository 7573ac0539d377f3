// The program's serial control on the simulated modem, as SimFixture installs it.
#include <gtest/gtest.h>

// Qt's keyword macros (emit, signals, slots) come first: the simulator's headers must stand them.
#include <QObject>

#include "platform/clock.h"
#include "platform/serial_control.h"
#include "platform/settings_store.h"
#include "sim_fixture.h"

namespace {

using testing_support::SimFixture;

// Fixture in which each test drives the simulated modem through a serial control made by the
// platform factory, just as the program gets one, while SimFixture's virtual clock decides when
// replies arrive.
class SimSerial : public SimFixture {
  protected:
    // The port is created here but not opened, so each test can choose the COM port, settings or
    // handshaking before it calls setPortOpen(true).
    SimSerial() : port(platform::serialFactory().create()) {}

    // Sends the command with its carriage return, moves the virtual clock forward so replies due
    // by then are delivered, and returns whatever input has arrived. Too short a wait gives
    // partial or empty text.
    std::string exchange(const std::string& command, double seconds) {
        port->output(command + "\r");
        clock.advance(seconds);
        return port->input();
    }

    std::unique_ptr<platform::SerialControl> port;
};

TEST_F(SimSerial, FixtureSetsUpAHealthyModemOnComOne) {
    // The fixture stores the port number as text with a leading blank.
    EXPECT_EQ(platform::GetSetting("KestrovinPC", "Comms", "CommPort"), " 1");
    port->setPortOpen(true);
    EXPECT_EQ(exchange("AT", 0.1), "OK\r\n");
    // The remote unit the local modem addresses answers on the virtual clock.
    EXPECT_EQ(modem.reg(14), 7);
    // The seven virtual seconds cover the round trip to remote unit 7, so the reply already holds
    // its CRC result.
    EXPECT_NE(exchange("ATEC7,EQ", 7.0).find("CRC:PASS"), std::string::npos);
    // The transcript records each command without its terminating carriage return.
    EXPECT_EQ(modem.commandsSent(), (std::vector<std::string>{"AT", "ATEC7,EQ"}));
}

TEST_F(SimSerial, RepliesArriveOnlyWhenDue) {
    port->setPortOpen(true);
    port->output("ATR7\r");
    clock.advance(1.0);
    // After one second only the line start has arrived. The rest of the reply becomes due between
    // four and five seconds after the command.
    EXPECT_EQ(port->input(), "\r\n");  // the exchange has started
    clock.advance(3.0);
    EXPECT_EQ(port->inBufferCount(), 0);
    clock.advance(1.0);
    EXPECT_GT(port->inBufferCount(), 0);
}

TEST_F(SimSerial, APortSlowerThanTheProgramSendsAtItsOwnPaceInOrder) {
    // At 100 characters a second, 0.2 s moves 20 of the 51 queued characters, leaving 31. Those
    // need 0.31 s, so after 0.4 s more the queue is empty and "b" has arrived after all 50 "a".
    serialPorts.cabling.outputPerSecond = 100;
    port->setPortOpen(true);
    // On line, the characters pass through to remote unit 7 instead of being read as commands.
    modem.setOnLine(true);
    port->output(std::string(50, 'a'));
    port->output("b");
    EXPECT_EQ(port->outBufferCount(), 51);
    clock.advance(0.2);
    EXPECT_EQ(port->outBufferCount(), 31);
    EXPECT_EQ(modem.remote(7).received, std::string(20, 'a'));
    clock.advance(0.4);
    EXPECT_EQ(port->outBufferCount(), 0);
    EXPECT_EQ(modem.remote(7).received, std::string(50, 'a').append("b"));
}

TEST_F(SimSerial, PortsWithoutTheModemAndMissingPorts) {
    port->setCommPort(2);
    port->setPortOpen(true);  // exists, nothing cabled to it
    // COM2 exists but has no modem cabled to it, so opening it succeeds and nothing answers.
    EXPECT_EQ(exchange("AT", 1.0), "");
    port->setPortOpen(false);
    port->setCommPort(5);
    // Port 5 is not among the existing ports, so opening it throws.
    EXPECT_THROW(port->setPortOpen(true), platform::SerialError);
    serialPorts.cabling.existingPorts.insert(5);
    serialPorts.cabling.modemPort = 5;  // recabled
    port->setPortOpen(true);
    EXPECT_EQ(exchange("AT", 0.1), "OK\r\n");
    // The "AT" sent on COM2 never reached the modem, so only the one sent after recabling is
    // recorded.
    EXPECT_TRUE(modem.commandsSent() == std::vector<std::string>{"AT"});
}

TEST_F(SimSerial, SettingsSpeedAndBreakReachTheModem) {
    port->setSettings(" 19200,N,8,1");
    port->setPortOpen(true);
    // At 19200 the modem gives no reply; after switching to 9600 on the open port, it answers.
    EXPECT_EQ(exchange("AT", 1.0), "");
    port->setSettings(" 9600,N,8,1");
    EXPECT_EQ(exchange("AT", 1.0), "OK\r\n");
    port->setBreak(true);
    clock.advance(0.3);
    port->setBreak(false);
    const auto breaks = modem.transcript().breaks();
    ASSERT_EQ(breaks.size(), 2u);
    // Switching break on and then off gives two transcript entries, and their times differ by the
    // 0.3 s the clock advanced.
    EXPECT_NEAR(breaks[1].first - breaks[0].first, 0.3, 1e-9);
}

TEST_F(SimSerial, UseRemoteReplacesTheUnitAndPointsTheModemAtIt) {
    // The silent unit replaces unit 7 and register 14 now names it, so the call to it goes
    // unanswered.
    useRemote(12, modemsim::UnitType::Release).silent = true;
    EXPECT_FALSE(modem.hasRemote(7));
    EXPECT_EQ(modem.reg(14), 12);
    port->setPortOpen(true);
    EXPECT_NE(exchange("ATEC12:ER44", 7.0).find("Response Not Received"), std::string::npos);
}

}  // namespace

// --- Handshaking against the cable
namespace {

constexpr int kPortNone = 0;
constexpr int kPortXonXoff = 1;
constexpr int kPortRtsCts = 2;

struct HandshakeCase {
    const char* name;
    // The modem reads the field below this one from register 11. The expected fields say whether
    // each direction of the link passes.
    bool lines;  // the cable carries RTS and CTS
    int s11;
    int port;
    bool modemHears;
    bool programHears;
};

class SimHandshake : public SimFixture, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(SimHandshake, EachSideUsingRtsCtsNeedsTheLines) {
    const HandshakeCase& c = GetParam();
    modem.setReg(11, c.s11);
    modem.options.rtsCtsLines = c.lines;
    auto port = platform::serialFactory().create();
    port->setPortOpen(true);
    port->setHandshaking(c.port);
    port->output("ATI\r");
    clock.advance(0.2);
    // The command reaches the transcript in every case. A reply is read back only when both
    // directions pass.
    EXPECT_EQ(modem.commandsSent().size(), 1u);  // the transcript keeps what the program sent
    EXPECT_EQ(!port->input().empty(), c.modemHears && c.programHears);
}

// With RTS and CTS carried, every case passes. Without them, register 11 at 2 or the port at
// kPortRtsCts each block one direction. Test names come from the name field.
INSTANTIATE_TEST_SUITE_P(
    Cables, SimHandshake,
    ::testing::Values(HandshakeCase{"full_cable_rts_both", true, 2, kPortRtsCts, true, true},
                      HandshakeCase{"full_cable_mismatch", true, 1, kPortNone, true, true},
                      HandshakeCase{"no_lines_none_both", false, 0, kPortNone, true, true},
                      HandshakeCase{"no_lines_xon", false, 3, kPortXonXoff, true, true},
                      HandshakeCase{"no_lines_modem_rts", false, 2, kPortNone, true, false},
                      HandshakeCase{"no_lines_port_rts", false, 0, kPortRtsCts, false, true}),
    [](const ::testing::TestParamInfo<HandshakeCase>& param) { return std::string(param.param.name); });

}  // namespace

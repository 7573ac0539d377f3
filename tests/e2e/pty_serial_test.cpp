// The real serial control against the simulated modem program on a pseudo-terminal, on real time.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "modem_sim_process.h"
#include "platform/qt_serial_control.h"
#include "real_time.h"

namespace {

using PtySerialTest = testing_support::RealTimeFixture;

TEST_F(PtySerialTest, AtGetsOkThroughARealPort) {
    QTemporaryDir dir;
    const QString link = dir.filePath("ttySIM");
    e2e::ModemSimProcess sim({"--link", link});
    const std::string& ready = sim.readyLine();
    ASSERT_EQ(ready.rfind("READY ", 0), 0u) << "modem-sim said \"" << ready << "\"";

    // Points COM1 at the simulator's link in the per-user store, so that setCommPort(1) below
    // opens that pseudo-terminal.
    settings.save("KestrovinPC", "Ports", "COM1", link.toStdString());
    auto port = platform::QtSerialFactory().create();
    port->setCommPort(1);
    port->setSettings(" 9600,N,8,1");
    port->setHandshaking(0);
    port->setPortOpen(true);
    port->output("AT\r");

    std::string reply;
    // The reply may arrive in pieces, so each poll appends what input() holds and the wait ends
    // once "OK" has appeared; the check below reports the whole reply if it never does.
    eventsUntil([&] {
        reply += port->input();
        return reply.find("OK") != std::string::npos;
    });
    EXPECT_NE(reply.find("OK"), std::string::npos) << "reply: \"" << reply << "\"";
    port->setPortOpen(false);
    // The open, the exchange and the close put up no message box.
    EXPECT_TRUE(dialogs.boxes().empty());
}

}  // namespace

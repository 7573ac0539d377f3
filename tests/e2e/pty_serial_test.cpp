// The real serial control against the simulated modem program on a pseudo-terminal, on real time.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/qt_serial_control.h"
#include "real_time.h"

namespace {

// Generous bounds: a slow machine must pass; nothing here measures time.
constexpr int kStartMs = 10000;

// The simulated modem program, serving on a pseudo-terminal reached through `link`.
class ModemSim {
  public:
    explicit ModemSim(const QString& link) {
        const char* buildDir = std::getenv("KESTROVIN_BUILD_DIR");
        if (!buildDir) throw std::runtime_error("KESTROVIN_BUILD_DIR is not set (run through ctest)");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString(buildDir) + "/tools/modem-sim/modem-sim", {"--link", link});
        if (!process_.waitForStarted(kStartMs)) throw std::runtime_error("modem-sim did not start");
    }
    ~ModemSim() {
        process_.closeWriteChannel();
        process_.terminate();
        if (!process_.waitForFinished(kStartMs)) process_.kill();
        process_.waitForFinished(kStartMs);
    }
    // The "READY <slave>" line, or "" when the program ended or stayed silent.
    std::string readyLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kStartMs)) return {};
        return process_.readLine().trimmed().toStdString();
    }

  private:
    QProcess process_;
};

using PtySerialTest = testing_support::RealTimeFixture;

TEST_F(PtySerialTest, AtGetsOkThroughARealPort) {
    QTemporaryDir dir;
    const QString link = dir.filePath("ttySIM");
    ModemSim sim(link);
    const std::string ready = sim.readyLine();
    ASSERT_EQ(ready.rfind("READY ", 0), 0u) << "modem-sim said \"" << ready << "\"";

    settings.save("KestrovinPC", "Ports", "COM1", link.toStdString());
    auto port = platform::QtSerialFactory().create();
    port->setCommPort(1);
    port->setSettings(" 9600,N,8,1");
    port->setHandshaking(0);
    port->setPortOpen(true);
    port->output("AT\r");

    std::string reply;
    eventsUntil([&] {
        reply += port->input();
        return reply.find("OK") != std::string::npos;
    });
    EXPECT_NE(reply.find("OK"), std::string::npos) << "reply: \"" << reply << "\"";
    port->setPortOpen(false);
    EXPECT_TRUE(dialogs.boxes().empty());
}

}  // namespace

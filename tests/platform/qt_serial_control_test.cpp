// The real serial control on a pseudo-terminal: port mapping, bytes both ways, reading without event
// processing, line settings, open failures and a device that vanishes while open.
#include "platform/qt_serial_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "pty_pair.h"
#include "real_time.h"

namespace {

using platform::QtSerialControl;

// mapPort writes a COM<n> key under KestrovinPC/Ports. portOn always maps port 1 and selects it,
// so each call replaces the mapping made by the previous one. openFailure expects the open to
// throw SerialError and returns its message, checking that the port still reports closed.
class QtSerialControlTest : public testing_support::RealTimeFixture {
  protected:
    void mapPort(int port, const std::string& device) {
        settings.save("KestrovinPC", "Ports", "COM" + std::to_string(port), device);
    }
    std::unique_ptr<QtSerialControl> portOn(const std::string& device) {
        mapPort(1, device);
        auto control = std::make_unique<QtSerialControl>();
        control->setCommPort(1);
        return control;
    }
    std::string openFailure(QtSerialControl& control) {
        try {
            control.setPortOpen(true);
        } catch (const platform::SerialError& e) {
            EXPECT_FALSE(control.portOpen());
            return e.what();
        }
        // An open that succeeds fails the test; the empty result also makes the callers' find
        // checks fail.
        ADD_FAILURE() << "the port opened";
        return {};
    }
};

TEST_F(QtSerialControlTest, PortNumberNamesTheDevice) {
    struct Case {
        int port;
        const char* mapped;  // nullptr: no key
        std::string device;
    };
    // Without a key, COM n names /dev/ttyS(n-1): COM1 gives ttyS0 and COM10 gives ttyS9. A mapped
    // value has its blanks trimmed, and an empty one falls back to the default.
    const Case cases[] = {
        {1, nullptr, "/dev/ttyS0"},
        {10, nullptr, "/dev/ttyS9"},
        {3, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {4, "  /dev/ttyACM1 ", "/dev/ttyACM1"},
        {2, "", "/dev/ttyS1"},
    };
    for (const auto& c : cases) {
        // Mappings pile up across cases, since each case writes into the same settings.
        if (c.mapped) mapPort(c.port, c.mapped);
        EXPECT_EQ(QtSerialControl::devicePath(c.port), c.device) << "COM" << c.port;
    }
    // Port 5 is never mapped, so the port-3 and port-4 keys must not reach it.
    EXPECT_EQ(QtSerialControl::devicePath(5), "/dev/ttyS4") << "a mapping is for its own port only";
}

TEST_F(QtSerialControlTest, BytesPassUnchangedBothWays) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setSettings(" 9600,N,8,1");
    port->setPortOpen(true);

    std::string all;
    // Every byte value from 0 to 255, NUL and bytes above 127 included, so any translation or
    // cut-off would show.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    port->output(all);
    std::string sent;
    // received() gives what has arrived since it was last called, so pieces are collected until
    // all 256 bytes are in.
    ASSERT_TRUE(eventsUntil([&] {
        sent += pty.received();
        return sent.size() >= all.size();
    }));
    EXPECT_EQ(sent, all);

    pty.send(all);
    // Waits until all 256 bytes are buffered, so a single input() call takes them all.
    ASSERT_TRUE(eventsUntil([&] { return port->inBufferCount() >= 256; }));
    EXPECT_EQ(port->input(), all);
}

TEST_F(QtSerialControlTest, OutBufferCountHoldsWhatTheFarSideHasNotTaken) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setPortOpen(true);
    EXPECT_EQ(port->outBufferCount(), 0);
    // More than the device's own buffers hold while nobody reads the far side.
    const std::string bytes(256 * 1024, 'x');
    port->output(bytes);
    // Checked straight after output, before any event processing, while part of the 256 KiB still
    // waits in the port.
    EXPECT_GT(port->outBufferCount(), 0);
    size_t taken = 0;
    ASSERT_TRUE(eventsUntil([&] {
        taken += pty.received().size();
        // Done only when every byte has reached the far side and the port's count has dropped back
        // to zero.
        return taken >= bytes.size() && port->outBufferCount() == 0;
    }));
    EXPECT_EQ(taken, bytes.size());
}

TEST_F(QtSerialControlTest, BytesLeaveInOrderWhenTheDeviceTakesOnlyPart) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setPortOpen(true);
    // The device takes part of this at once and the rest waits in the port. What follows waits behind it,
    // also when the device has room again before the port has handed it that rest.
    std::string first(256 * 1024, '\0');
    // Each byte depends on its position, so a chunk sent out of place or twice makes sent differ
    // from first plus tail.
    for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<char>(i % 251);
    port->output(first);
    // Reading here makes room in the device while the rest of first is still in the port; "tail"
    // must still wait behind that rest.
    std::string sent = pty.received();
    port->output("tail");
    ASSERT_TRUE(eventsUntil([&] {
        sent += pty.received();
        return sent.size() >= first.size() + 4;
    }));
    EXPECT_EQ(sent, first + "tail");
}

TEST_F(QtSerialControlTest, ArrivalsAreSeenWithoutEventProcessing) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setPortOpen(true);
    pty.send("OK\r\n");
    // Only plain pauses, as some operations read after a Sleep.
    for (int i = 0; i < 1000 && port->inBufferCount() < 4; ++i) platform::Sleep(10);
    EXPECT_EQ(port->input(), "OK\r\n");
}

TEST_F(QtSerialControlTest, SettingsAndHandshakingReachTheLine) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setPortOpen(true);
    struct Case {
        const char* settings;
        speed_t speed;
        int handshaking;
        bool rtsCts, xonXoff;
    };
    // Handshaking 2 turns on RTS/CTS, 1 turns on XON/XOFF in both directions, and 0 turns on
    // neither.
    const Case cases[] = {
        {" 19200,N,8,1", B19200, 2, true, false},
        {" 1200,N,8,1", B1200, 1, false, true},
        {" 9600,N,8,1", B9600, 0, false, false},
    };
    for (const auto& c : cases) {
        port->setSettings(c.settings);
        port->setHandshaking(c.handshaking);
        termios line{};
        ASSERT_EQ(::tcgetattr(pty.master(), &line), 0);  // a master reports its slave's line
        EXPECT_EQ(::cfgetospeed(&line), c.speed) << c.settings;
        // Every case is 8 data bits with no parity and one stop bit.
        EXPECT_EQ((line.c_cflag & CSIZE), static_cast<tcflag_t>(CS8));
        EXPECT_EQ((line.c_cflag & (PARENB | CSTOPB)), 0u);
        EXPECT_EQ((line.c_cflag & CRTSCTS) != 0, c.rtsCts) << c.handshaking;
        EXPECT_EQ((line.c_iflag & IXON) != 0 && (line.c_iflag & IXOFF) != 0, c.xonXoff) << c.handshaking;
    }
}

TEST_F(QtSerialControlTest, OpenFailuresSayWhy) {
    QTemporaryDir dir;
    const std::string absent = dir.filePath("ttyNone").toStdString();
    // A path in an empty temporary folder: the message must say "no such device" and name the
    // path.
    auto missing = portOn(absent);
    const std::string why = openFailure(*missing);
    EXPECT_NE(why.find("no such device"), std::string::npos) << why;
    EXPECT_NE(why.find(absent), std::string::npos) << why;

    testing_support::PtyPair pty;
    auto first = portOn(pty.slavePath());
    first->setPortOpen(true);
    // A second control on the same slave while the first is still open must fail with "busy".
    auto second = portOn(pty.slavePath());
    EXPECT_NE(openFailure(*second).find("busy"), std::string::npos);

    const std::string plain = dir.filePath("notATty").toStdString();
    { QFile(QString::fromStdString(plain)).open(QIODevice::WriteOnly); }
    auto notTty = portOn(plain);
    EXPECT_NE(openFailure(*notTty).find("cannot open"), std::string::npos);

    // Root opens a file even with mode 0, so the permission case cannot happen for root.
    if (::geteuid() == 0) GTEST_SKIP() << "root opens any device: no permission case";
    ::chmod(plain.c_str(), 0);
    auto forbidden = portOn(plain);
    EXPECT_NE(openFailure(*forbidden).find("dialout"), std::string::npos);
}

TEST_F(QtSerialControlTest, VanishedDeviceIsReportedOnceAndGoesSilent) {
    auto pty = std::make_unique<testing_support::PtyPair>();
    auto port = portOn(pty->slavePath());
    port->setPortOpen(true);
    // Closing the master makes the slave device vanish while the port holds it open.
    pty->closeMaster();

    // A box arrives through event processing alone, with no read or write needed.
    ASSERT_TRUE(eventsUntil([&] { return !dialogs.boxes().empty(); }));
    // Fifty rounds of reading, writing and event processing must bring no further box and no
    // input.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(port->inBufferCount(), 0);
        port->output("AT\r");
        platform::DoEvents();
    }
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].title, "KestrovinPC");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_NE(dialogs.boxes()[0].text.find(pty->slavePath()), std::string::npos);
    // After vanishing, the port still reports itself open until it is explicitly closed.
    EXPECT_TRUE(port->portOpen());
    port->setPortOpen(false);
    EXPECT_FALSE(port->portOpen());
}

TEST_F(QtSerialControlTest, VanishingIsNoticedWhileNobodyReads) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setPortOpen(true);
    // Nothing reads or writes here; event processing alone must notice the loss and show exactly
    // one box.
    pty.closeMaster();
    ASSERT_TRUE(eventsUntil([&] { return !dialogs.boxes().empty(); }));
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(QtSerialControlTest, ReopenAfterCloseWorks) {
    testing_support::PtyPair pty;
    auto port = portOn(pty.slavePath());
    port->setPortOpen(true);
    port->setPortOpen(false);
    // The same control is closed and opened again, and bytes sent to it still arrive.
    port->setPortOpen(true);
    pty.send("x");
    ASSERT_TRUE(eventsUntil([&] { return port->inBufferCount() == 1; }));
    EXPECT_EQ(port->input(), "x");
}

}  // namespace

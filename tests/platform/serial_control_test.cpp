// Input, InputLen and InBufferCount over a transport that delivers bytes when the test says so.
#include "platform/serial_control.h"

#include <gtest/gtest.h>

namespace {

// Reads hand back whatever the test placed in `arriving`, and writes pile up in `written`. The
// flags make opening or applying settings throw, so failure paths can be driven.
class FakeTransport : public platform::SerialControl {
  public:
    std::string arriving;
    std::string written;
    bool failOpen = false;
    bool refuseSettings = false;
    bool deviceOpen = false;

  protected:
    void openDevice() override {
        if (failOpen) throw platform::SerialError("busy");
        deviceOpen = true;
    }
    void closeDevice() override { deviceOpen = false; }
    void applySettings() override {
        if (refuseSettings) throw platform::SerialError("speed not supported");
    }
    // std::exchange returns all pending bytes and empties `arriving`, so each byte is delivered
    // only once.
    std::string readAvailable() override { return std::exchange(arriving, {}); }
    void writeBytes(const std::string& bytes) override { written += bytes; }
    void applyBreak(bool) override {}
};

TEST(SerialControl, InputHonoursInputLenAndLeavesTheRestWaiting) {
    struct Case {
        int inputLen;
        std::string arrived, taken, left;
    };
    // InputLen 0 takes everything; 3 takes "S00" and leaves "=050"; 10 is more than has arrived,
    // so only "AB" is taken. The last text holds NUL and 0xFF and is built with an explicit length
    // of 3, so the NUL does not end it.
    const Case cases[] = {
        {0, "OK\r\n", "OK\r\n", ""},
        {3, "S00=050", "S00", "=050"},
        {10, "AB", "AB", ""},
        {0, std::string("\x00\xff\r", 3), std::string("\x00\xff\r", 3), ""},
    };
    for (const auto& c : cases) {
        FakeTransport port;
        port.setPortOpen(true);
        port.arriving = c.arrived;
        // Counting pulls the pending bytes off the transport, yet the reads that follow still see
        // them, so counting consumes nothing.
        EXPECT_EQ(port.inBufferCount(), static_cast<int>(c.arrived.size()));
        port.setInputLen(c.inputLen);
        EXPECT_EQ(port.input(), c.taken);
        // Setting InputLen back to 0 lets the next read take all that remains.
        port.setInputLen(0);
        EXPECT_EQ(port.input(), c.left);
        EXPECT_EQ(port.input(), "");
    }
}

TEST(SerialControl, OperationsOnAClosedPortFail) {
    FakeTransport port;
    EXPECT_THROW(port.inBufferCount(), platform::SerialError);
    EXPECT_THROW(port.input(), platform::SerialError);
    EXPECT_THROW(port.output("AT\r"), platform::SerialError);
    EXPECT_THROW(port.setBreak(true), platform::SerialError);
    port.failOpen = true;
    // When openDevice throws, the port is not reported open.
    EXPECT_THROW(port.setPortOpen(true), platform::SerialError);
    EXPECT_FALSE(port.portOpen());
}

TEST(SerialControl, DeviceRefusingTheSettingsLeavesThePortClosed) {
    FakeTransport port;
    port.refuseSettings = true;
    // Here openDevice succeeds, but applySettings throws; the device is closed again, so nothing
    // is left half-open.
    EXPECT_THROW(port.setPortOpen(true), platform::SerialError);
    EXPECT_FALSE(port.portOpen());
    EXPECT_FALSE(port.deviceOpen);
    port.refuseSettings = false;
    // Once the settings are accepted, the same object opens normally: the failed attempt left no
    // state behind.
    port.setPortOpen(true);
    EXPECT_TRUE(port.portOpen());
}

TEST(SerialControl, PortNumberChangesOnlyWhileClosed) {
    FakeTransport port;
    port.setCommPort(3);
    port.setPortOpen(true);
    // Changing the number while the port is open throws and keeps the old number, 3.
    EXPECT_THROW(port.setCommPort(4), platform::SerialError);
    EXPECT_EQ(port.commPort(), 3);
}

TEST(SerialControl, SettingsText) {
    // A leading blank is accepted. "9600,E,7,1" and an empty text both give 0.
    EXPECT_EQ(platform::SerialControl::speedFromSettings(" 9600,N,8,1"), 9600);
    EXPECT_EQ(platform::SerialControl::speedFromSettings(" 19200,N,8,1"), 19200);
    EXPECT_EQ(platform::SerialControl::speedFromSettings("9600,E,7,1"), 0);
    EXPECT_EQ(platform::SerialControl::speedFromSettings(""), 0);
}

}  // namespace

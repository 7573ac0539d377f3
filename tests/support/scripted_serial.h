#pragma once
// A serial control for tests of the command primitives: the test schedules what arrives and when (on
// the installed clock's monotonic time), and reads back everything the program wrote, with its time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial_control.h"
#include "platform_fixture.h"

namespace testing_support {

class ScriptedSerial : public platform::SerialControl {
  public:
    struct Write {
        double time;
        std::string bytes;
    };

    // From time `t` on, `bytes` are waiting to be read (after everything scheduled earlier).
    void arriveAt(double t, const std::string& bytes);
    // The next opening fails as a busy or absent port does.
    void failNextOpen() { failNextOpen_ = true; }

    const std::vector<Write>& writes() const { return writes_; }
    // Everything written, in order.
    std::string written() const;
    int opens() const { return opens_; }

  protected:
    void openDevice() override;
    void closeDevice() override {}
    std::string readAvailable() override;
    void writeBytes(const std::string& bytes) override;
    void applyBreak(bool) override {}

  private:
    std::multimap<double, std::string> arrivals_;
    std::vector<Write> writes_;
    bool failNextOpen_ = false;
    int opens_ = 0;
};

// Makes ScriptedSerial controls and keeps hold of the last one made, for the test to script.
class ScriptedSerialFactory : public platform::SerialFactory {
  public:
    std::unique_ptr<platform::SerialControl> create() override;
    // The control made last; nullptr before the first. It lives as long as its owner (the main window).
    ScriptedSerial* last() const { return last_; }

  private:
    ScriptedSerial* last_ = nullptr;
};

// A fresh program whose serial controls are ScriptedSerial ones: the factory is in place before the main
// window's first touch makes its MSComm1.
class ScriptedSerialFixture : public PlatformFixture {
  protected:
    ScriptedSerialFixture();
    ~ScriptedSerialFixture() override;

    ScriptedSerialFactory serials;
};

}  // namespace testing_support

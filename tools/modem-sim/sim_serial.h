#pragma once
// The program's serial control wired to a simulated modem instead of a device.
#include <memory>
#include <set>

#include "modem-sim/sim_modem.h"
#include "platform/serial_control.h"

namespace modemsim {

// The PC's serial ports: those that exist, and the one the modem is cabled to. Opening a port that does not
// exist fails; one without the modem opens and stays silent. A test may recable at any time.
struct Cabling {
    std::set<int> existingPorts{1, 2};
    int modemPort = 1;
    // How fast the PC's port sends: characters per second, or 0 for at once. A port that is slower than
    // the program writes keeps the rest queued (OutBufferCount) and sends it as time passes.
    double outputPerSecond = 0;
    // A paced port whose far side holds it off (its handshake line down): it sends nothing and keeps
    // what the program writes queued until this is cleared again.
    bool outputStalled = false;
    // The adapter was pulled out: an open port stays open, but nothing passes either way.
    bool adapterPulled = false;
};

class SimSerialControl : public platform::SerialControl {
  public:
    SimSerialControl(SimModem& modem, const Cabling& cabling) : modem_(modem), cabling_(cabling) {}

  protected:
    void openDevice() override;
    void closeDevice() override;
    std::string readAvailable() override;
    void writeBytes(const std::string& bytes) override;
    int unsentBytes() override;
    bool lostDevice() const override { return cabling_.adapterPulled; }
    void applyBreak(bool on) override;
    void applySettings() override;
    void applyHandshaking() override;

  private:
    // The modem, when the port open now is the one it is cabled to.
    SimModem* cabled() const;  // nullptr too when the adapter was pulled
    // Hands the modem what the port has sent of its queue by now.
    void sendQueued();

    SimModem& modem_;
    const Cabling& cabling_;
    int openPort_ = 0;
    std::string unsent_;
    double sentUpTo_ = 0;  // the moment the port last sent a character, or began to wait for one
};

class SimSerialFactory : public platform::SerialFactory {
  public:
    explicit SimSerialFactory(SimModem& modem) : modem_(modem) {}
    std::unique_ptr<platform::SerialControl> create() override;

    Cabling cabling;

  private:
    SimModem& modem_;
};

}  // namespace modemsim

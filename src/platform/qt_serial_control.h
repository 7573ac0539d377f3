#pragma once
// The serial control on a real serial device (or a pseudo-terminal standing in for one).
#include <QSerialPort>
#include <QTimer>
#include <string>

#include "platform/serial_control.h"

namespace platform {

class QtSerialControl : public SerialControl {
  public:
    QtSerialControl();
    ~QtSerialControl() override;

    // The device port number n opens: the per-user store's [Ports] COMn, else /dev/ttyS<n-1>.
    static std::string devicePath(int port);

  protected:
    void openDevice() override;
    void closeDevice() override;
    std::string readAvailable() override;
    void writeBytes(const std::string& bytes) override;
    int unsentBytes() override;
    bool lostDevice() const override { return lost_; }
    void applyBreak(bool on) override;
    void applyHandshaking() override;
    void applySettings() override;

  private:
    std::string openFailure() const;
    void fetchArrivals();
    bool hungUp() const;
    void checkDevice();
    void loseDevice();

    QSerialPort port_;
    QTimer watch_;
    std::string device_;
    bool lost_ = false;
};

class QtSerialFactory : public SerialFactory {
  public:
    std::unique_ptr<SerialControl> create() override;
};

}  // namespace platform

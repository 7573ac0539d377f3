#pragma once
// The serial communications control the program talks to the local modem through. Characters are
// bytes, one to one: binary data passes unchanged. Reading is by polling only.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

class SerialError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receive buffering, InputLen and the open/closed checks live here once; a transport supplies the device.
class SerialControl {
  public:
    virtual ~SerialControl() = default;

    void setCommPort(int16_t port);  // takes effect at the next open
    int16_t commPort() const { return commPort_; }
    void setSettings(const std::string& settings);  // " 9600,N,8,1": speed, then parity, data and stop bits
    const std::string& settings() const { return settings_; }
    void setHandshaking(int mode);  // 0 none, 1 XON/XOFF, 2 RTS/CTS; at once, also while open
    int handshaking() const { return handshaking_; }

    void setPortOpen(bool open);  // throws SerialError with a clear reason when the port cannot open
    bool portOpen() const { return open_; }

    int inBufferCount();  // characters waiting; sees arrivals even when no window events are processed
    void setInputLen(int count) { inputLen_ = count < 0 ? 0 : count; }
    int inputLen() const { return inputLen_; }
    std::string input();  // removes up to InputLen waiting characters (0 = all)
    // Sees every character input() hands out, in order, whoever reads it; an empty function removes it.
    void setInputTap(std::function<void(const std::string&)> tap) { tap_ = std::move(tap); }
    void output(const std::string& bytes);  // sent at once, unchanged
    // Characters output has been given that have not yet left the port (its own and the device's queue).
    int outBufferCount();
    // True when the open port's device has gone (a pulled adapter): nothing passes any more.
    bool deviceLost() const { return open_ && lostDevice(); }
    void setBreak(bool on);
    bool breakOn() const { return break_; }

    // Speed in bit/s read from a settings text, or 0 when it is not one.
    static int speedFromSettings(const std::string& settings);

  protected:
    // The transport's side. open/close are called only in the matching state.
    virtual void openDevice() = 0;  // throws SerialError
    virtual void closeDevice() = 0;
    virtual std::string readAvailable() = 0;  // whatever has arrived since the last call
    virtual void writeBytes(const std::string& bytes) = 0;
    virtual int unsentBytes() { return 0; }
    virtual bool lostDevice() const { return false; }
    virtual void applyBreak(bool on) = 0;
    virtual void applyHandshaking() {}
    virtual void applySettings() {}

  private:
    void requireOpen(const char* what) const;
    void pull();

    int16_t commPort_ = 1;
    std::string settings_ = " 9600,N,8,1";
    int handshaking_ = 0;
    bool open_ = false;
    bool break_ = false;
    int inputLen_ = 0;
    std::string rx_;
    std::function<void(const std::string&)> tap_;
};

// Makes the program's serial control: the real port, or a simulated modem in tests.
class SerialFactory {
  public:
    virtual ~SerialFactory() = default;
    virtual std::unique_ptr<SerialControl> create() = 0;
};

SerialFactory& serialFactory();
void setSerialFactory(SerialFactory* factory);

}  // namespace platform

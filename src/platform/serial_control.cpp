/*
 * Implements the transport-independent half of the serial control, with one process-wide factory
 * pointer that serialFactory refuses to return until setSerialFactory has installed one. Setters
 * check their input first and, only while the port is open, pass the change on through the apply
 * hooks. Opening calls openDevice, then applies settings and handshaking; closing releases any
 * break before closeDevice. Received bytes build up in rx_, which each InBufferCount or Input call
 * tops up from readAvailable. Input then hands out at most InputLen of them and passes them to the
 * tap.
 */
#include "platform/serial_control.h"

#include <cctype>
#include <stdexcept>

namespace platform {
namespace {
SerialFactory* gFactory = nullptr;
}

SerialFactory& serialFactory() {
    if (!gFactory) throw std::logic_error("no serial factory installed");
    return *gFactory;
}

void setSerialFactory(SerialFactory* factory) {
    gFactory = factory;
}

void SerialControl::setCommPort(int16_t port) {
    if (open_) throw SerialError("the port number cannot change while the port is open");
    if (port < 1) throw SerialError("invalid port number");
    commPort_ = port;
}

void SerialControl::setSettings(const std::string& settings) {
    // On a rejected text the old settings stay in force and the device is not touched.
    if (speedFromSettings(settings) <= 0) throw SerialError("invalid port settings \"" + settings + "\"");
    settings_ = settings;
    if (open_) applySettings();
}

void SerialControl::setHandshaking(int mode) {
    if (mode < 0 || mode > 2) throw SerialError("invalid handshaking");
    handshaking_ = mode;
    if (open_) applyHandshaking();
}

void SerialControl::setPortOpen(bool open) {
    // Closing a closed port does nothing, but opening an open one is an error.
    if (open == open_) {
        if (open) throw SerialError("the port is already open");
        return;
    }
    if (open) {
        openDevice();
        // A device that opens but refuses the settings is no open port: the caller sees the failure.
        try {
            applySettings();
            applyHandshaking();
        } catch (...) {
            closeDevice();
            throw;
        }
        open_ = true;
        // The buffer is emptied on both open and close, so bytes from an earlier session never
        // reach Input.
        rx_.clear();
    } else {
        // The break is lifted on the device before it closes, and break_ is reset so breakOn reads
        // false afterwards.
        if (break_) applyBreak(false);
        break_ = false;
        closeDevice();
        open_ = false;
        rx_.clear();
    }
}

void SerialControl::requireOpen(const char* what) const {
    if (!open_) throw SerialError(std::string(what) + ": the port is not open");
}

void SerialControl::pull() {
    rx_ += readAvailable();
}

int SerialControl::inBufferCount() {
    requireOpen("InBufferCount");
    pull();
    return static_cast<int>(rx_.size());
}

std::string SerialControl::input() {
    requireOpen("Input");
    pull();
    // With InputLen 0 everything waiting is taken; with 10 bytes waiting and InputLen 4, 4 are
    // returned and 6 stay for the next call.
    const size_t n = inputLen_ == 0 ? rx_.size() : std::min(rx_.size(), static_cast<size_t>(inputLen_));
    std::string taken = rx_.substr(0, n);
    rx_.erase(0, n);
    if (tap_ && !taken.empty()) tap_(taken);
    return taken;
}

void SerialControl::output(const std::string& bytes) {
    requireOpen("Output");
    writeBytes(bytes);
}

int SerialControl::outBufferCount() {
    requireOpen("OutBufferCount");
    return unsentBytes();
}

void SerialControl::setBreak(bool on) {
    requireOpen("Break");
    break_ = on;
    applyBreak(on);
}

int SerialControl::speedFromSettings(const std::string& settings) {
    size_t i = 0;
    while (i < settings.size() && settings[i] == ' ') ++i;
    long speed = 0;
    size_t digits = 0;
    // Leading spaces are skipped and at most 7 digits are read, so the speed always fits an int.
    // Exactly ",N,8,1" must follow, and any text after it is ignored. For example, " 9600,N,8,1"
    // gives 9600, while "9600,E,7,1", "12345678,N,8,1" (an eighth digit where the comma should be)
    // and an empty text give 0. "0,N,8,1" also gives 0, so setSettings rejects it.
    while (i < settings.size() && std::isdigit(static_cast<unsigned char>(settings[i])) && digits < 7) {
        speed = speed * 10 + (settings[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || settings.compare(i, 6, ",N,8,1") != 0) return 0;
    return static_cast<int>(speed);
}

}  // namespace platform

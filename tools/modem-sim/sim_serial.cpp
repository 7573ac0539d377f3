/*
 * Connects the program's serial control to a SimModem, passing each call on only while the open
 * port is the cabled one and the adapter is in. Writes reach the modem at once when
 * outputPerSecond is zero or less. Otherwise they wait in unsent_, and sendQueued releases them by
 * elapsed modem time measured from sentUpTo_. Reads, writes and queue-size queries each run
 * sendQueued first. Closing drops the queue.
 */
#include "modem-sim/sim_serial.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace modemsim {

SimModem* SimSerialControl::cabled() const {
    return openPort_ == cabling_.modemPort && !cabling_.adapterPulled ? &modem_ : nullptr;
}

void SimSerialControl::openDevice() {
    if (cabling_.existingPorts.count(commPort()) == 0)
        throw platform::SerialError("COM" + std::to_string(commPort()) + ": no such port");
    // Set before calling cabled(), which compares openPort_ with the modem's port.
    openPort_ = commPort();
    if (SimModem* modem = cabled()) modem->portOpened();
}

void SimSerialControl::closeDevice() {
    if (SimModem* modem = cabled()) modem->portClosed();
    openPort_ = 0;
    unsent_.clear();
}

void SimSerialControl::sendQueued() {
    const double now = modem_.now();
    // Moving sentUpTo_ to now while idle or stalled keeps waiting time from counting as time
    // already spent sending.
    if (unsent_.empty() || cabling_.outputStalled) {
        sentUpTo_ = now;
        return;
    }
    // At 10 characters per second with sentUpTo_ 1.0 and now 1.35, due is floor(3.5) = 3. The
    // leftover 0.05 s carries into the next call.
    const double due = std::floor((now - sentUpTo_) * cabling_.outputPerSecond);
    const size_t sent = std::min(unsent_.size(), static_cast<size_t>(std::max(due, 0.0)));
    if (sent == 0) return;
    // In that example the first character goes out at 1.1, and sentUpTo_ moves to 1.3.
    const double firstSent = sentUpTo_ + 1.0 / cabling_.outputPerSecond;
    sentUpTo_ += static_cast<double>(sent) / cabling_.outputPerSecond;
    const std::string bytes = unsent_.substr(0, sent);
    unsent_.erase(0, sent);
    // The sent bytes leave the queue even when no modem is cabled, so they reach no one.
    if (SimModem* modem = cabled()) modem->hostWrite(bytes, firstSent);
}

std::string SimSerialControl::readAvailable() {
    sendQueued();
    SimModem* modem = cabled();
    return modem ? modem->takeDue() : std::string();
}

void SimSerialControl::writeBytes(const std::string& bytes) {
    if (cabling_.outputPerSecond <= 0) {
        if (SimModem* modem = cabled()) modem->hostWrite(bytes);
        return;
    }
    // With an empty queue this resets sentUpTo_ to now, so pacing of the new bytes starts now.
    sendQueued();
    unsent_ += bytes;
}

int SimSerialControl::unsentBytes() {
    sendQueued();
    return static_cast<int>(unsent_.size());
}

void SimSerialControl::applyBreak(bool on) {
    if (SimModem* modem = cabled()) modem->setBreak(on);
}

void SimSerialControl::applySettings() {
    if (SimModem* modem = cabled()) modem->setHostSpeed(speedFromSettings(settings()));
}

void SimSerialControl::applyHandshaking() {
    if (SimModem* modem = cabled()) modem->setHostHandshaking(handshaking());
}

std::unique_ptr<platform::SerialControl> SimSerialFactory::create() {
    return std::make_unique<SimSerialControl>(modem_, cabling);
}

}  // namespace modemsim

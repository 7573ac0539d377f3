#include "modem-sim/sim_serial.h"

#include <string>

namespace modemsim {

SimModem* SimSerialControl::cabled() const {
    return openPort_ == cabling_.modemPort ? &modem_ : nullptr;
}

void SimSerialControl::openDevice() {
    if (cabling_.existingPorts.count(commPort()) == 0)
        throw platform::SerialError("COM" + std::to_string(commPort()) + ": no such port");
    openPort_ = commPort();
    if (SimModem* modem = cabled()) modem->portOpened();
}

void SimSerialControl::closeDevice() {
    if (SimModem* modem = cabled()) modem->portClosed();
    openPort_ = 0;
}

std::string SimSerialControl::readAvailable() {
    SimModem* modem = cabled();
    return modem ? modem->takeDue() : std::string();
}

void SimSerialControl::writeBytes(const std::string& bytes) {
    if (SimModem* modem = cabled()) modem->hostWrite(bytes);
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

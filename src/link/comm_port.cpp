#include "link/comm_port.h"

#include <memory>

#include "platform/form.h"

namespace {

std::unique_ptr<platform::SerialControl>& held() {
    static std::unique_ptr<platform::SerialControl> port;
    static const bool registered = [] {
        // A fresh program (the end of the run, or a test starting afresh) has no port yet.
        platform::FormRegistry::instance().add([] { port.reset(); });
        return true;
    }();
    (void)registered;
    return port;
}

}  // namespace

platform::SerialControl& CommPort() {
    auto& port = held();
    if (!port) {
        port = platform::serialFactory().create();
        port->setCommPort(1);
        port->setSettings(" 9600,N,8,1");
        port->setHandshaking(0);
    }
    return *port;
}

void CloseCommPortIfOpen() {
    const auto& port = held();
    if (port && port->portOpen()) port->setPortOpen(false);
}

#include "link/comm_port.h"

#include <stdexcept>

#include "shell/frm_main.h"

platform::SerialControl& CommPort() {
    platform::SerialControl* control = frmMain().MSComm1.get();
    if (!control) throw std::logic_error("the main window has no serial control");
    return *control;
}

#pragma once
// The serial control that carries every exchange with the local modem. The link creates it at the first
// touch and holds it for the run; windows reach it through a CommPortHandle.
#include "platform/serial_control.h"

// The one serial control, created with the program's start values (COM1, " 9600,N,8,1", no handshaking).
platform::SerialControl& CommPort();
// Closes the port when it exists and is open; touches nothing otherwise.
void CloseCommPortIfOpen();

// A window's name for the link's serial control: it holds nothing, so it can never outlive the port.
class CommPortHandle {
  public:
    platform::SerialControl* operator->() const { return &CommPort(); }
    platform::SerialControl* get() const { return &CommPort(); }
};

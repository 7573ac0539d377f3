#pragma once
// The serial control that carries every exchange with the local modem.
#include "platform/serial_control.h"

platform::SerialControl& CommPort();

#pragma once
// A fresh program with a scripted serial control in the main window.
#include "link/shared_state.h"
#include "scripted_serial.h"
#include "shell/frm_main.h"

namespace link_tests {

class LinkFixture : public testing_support::ScriptedSerialFixture {
  protected:
    // The main window's serial control (loading the main window at the first call).
    testing_support::ScriptedSerial& port() {
        frmMain();
        return *serials.last();
    }
    testing_support::ScriptedSerial& openPort() {
        auto& serial = port();
        if (!serial.portOpen()) serial.setPortOpen(true);
        return serial;
    }
    std::string terminal() { return frmMain().txtTerminal->text(); }
};

}  // namespace link_tests

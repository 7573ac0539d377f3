#pragma once
// The main window on a scripted serial line, the shared state at its start values, and a remote unit
// chosen: what the status and battery parsers need before any reply reaches them.
#include <string>

#include "case_name.h"
#include "link/shared_state.h"
#include "platform_fixture.h"
#include "scripted_serial.h"
#include "shell/frm_main.h"

namespace operations_test {

class StatusFixture : public testing_support::PlatformFixture {
  protected:
    StatusFixture() {
        platform::setSerialFactory(&serials);
        InitGlobals();
        frmMain().MSComm1->setPortOpen(true);
        gRemoteId = 7;
        gLocalAddress = 0;
        gRemoteLowBatt = 16.0f;
    }
    ~StatusFixture() override { platform::setSerialFactory(nullptr); }

    testing_support::ScriptedSerial& port() { return *serials.last(); }
    FrmMain& main() { return frmMain(); }

    testing_support::ScriptedSerialFactory serials;
};

// A status reply as the remote unit sends it, every field good; tests replace single fields.
inline const std::string kGoodStatus =
    "V=12.5V XMIT=18.2V#BUF=00001234 S04=04 S06=08 S14=00 S15=01 S09=01 AGC:45 SPD:-01.5 CRC:PASS";

// kGoodStatus with the first `from` replaced by `to`.
inline std::string StatusWith(const std::string& from, const std::string& to) {
    std::string reply = kGoodStatus;
    const auto at = reply.find(from);
    if (at != std::string::npos) reply.replace(at, from.size(), to);
    return reply;
}

}  // namespace operations_test

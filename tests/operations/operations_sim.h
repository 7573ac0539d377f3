#pragma once
// The link as a finished start-up leaves it: port open, the modem on line, remote unit 7 found and
// reporting to this modem (ID 1), its replies within the remote time-out. Tests replace single answers.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace operations_test {

using Lines = std::vector<std::string>;

class OperationsOnSim : public testing_support::SimFixture {
  protected:
    OperationsOnSim() {
        linkAfterStartUp();
        gRemoteLowBatt = 16.0f;
        modem.setOnLine(true);
        modem.onCommand([this](const std::string& command) -> std::optional<std::string> {
            const auto it = answers.find(command);
            if (it == answers.end()) return std::nullopt;
            return it->second;
        });
    }
    ~OperationsOnSim() override { dialogs.verifyAllUsed(); }

    // The command lines sent in command mode, the escape not counted.
    Lines sent() const { return modem.commandsSent(); }
    long timesSent(const std::string& line) const {
        const Lines lines = sent();
        return std::count(lines.begin(), lines.end(), line);
    }
    modemsim::RemoteUnit& unit() { return modem.remote(7); }
    FrmMain& main() { return frmMain(); }

    // Command lines whose answer a test fixes, passed on by the local modem as they stand.
    std::map<std::string, std::string> answers;
};

}  // namespace operations_test

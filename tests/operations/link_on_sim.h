#pragma once
// The link of a finished start-up, as the link test and the automatic configuration find it: remote unit 7
// at 800 bit/s and full power, both modems at full power, the local modem with its coprocessor and the
// standard 256-byte test packet.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "operations_sim.h"
// clang-format on

#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace operations_test {

class LinkOnSim : public OperationsOnSim {
  protected:
    LinkOnSim() {
        gPacketBytes = 256;
        gLocalS09Flag = true;
        gPowerLevel[1] = 8;
        gPowerLevel[2] = 8;
        gLocalPower = 8;
        gRemotePower = 8;
        gBaudIndex[2] = 4;
        main().UpDown2[1]->setValue(4);
        main().UpDown3[0]->setValue(8);
        main().UpDown3[1]->setValue(8);
        gRemoteBaudDirty = false;
        gEditsPending = false;
    }

    // The remote unit sends at bit-rate index `index`, as a read of its status leaves it: stored and shown.
    void remoteSendsAt(int16_t index) {
        unit().regs[4] = index + 1;
        gBaudIndex[2] = index;
        main().UpDown2[1]->setValue(index);
    }
    // The settings panel shows `index` for the remote rate, edited and not yet set.
    void remoteRateEdited(int16_t index) {
        main().UpDown2[1]->setValue(index);
        ASSERT_TRUE(gRemoteBaudDirty);
    }

    const testing_support::ShownBox& onlyBox() {
        EXPECT_EQ(dialogs.boxes().size(), 1u);
        static const testing_support::ShownBox none{};
        return dialogs.boxes().empty() ? none : dialogs.boxes().front();
    }
};

}  // namespace operations_test

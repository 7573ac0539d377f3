#include "transfer/remote_buffer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"

namespace {

// Below this many bytes the gauge would show less than 4 %, too little to see that anything is stored.
constexpr int32_t kSmallestVisibleFill = 28800;
constexpr double kSmallFillPercent = 4;

double FillPercent(double bytes) {
    const int32_t count = vb::CLng(bytes);
    if (count == 0) return 0;
    if (count > 0 && count < kSmallestVisibleFill) return kSmallFillPercent;
    return bytes / gLoggerCapacity * 100;
}

}  // namespace

void CheckRemoteBuffer(float timeout, bool showBox) {
    ShowLinkState("WAITING FOR RESPONSE");
    SendCommand("AT$BN" + vb::Dec(gRemoteId));
    std::string reply = WaitForResponse(timeout, 22);
    if (LocalModemLost(reply)) return;
    reply += WaitAndReadPort(1.0f);
    if (IsNoRemoteReply(reply)) {
        gNoRemoteResponse = true;
        ShowNoRemote();
        return;
    }

    const long equals = vb::InStr(reply, "=");
    const double bytes = vb::Val(equals > 0 ? vb::Mid(reply, equals + 1, 10) : reply);
    if (equals > 0) {
        gRemoteBufferBytes = vb::CLng(bytes);
        ShowBufferFill(FillPercent(bytes));
    } else {
        ShowBufferFill(0);
    }
    if (showBox)
        platform::MsgBox("There are " + vb::CStr(bytes) + " Bytes Stored in the Remote Buffer.",
                         platform::vbInformation, "Check Remote Buffer");
}

void CheckDataloggerBuffer() {
    EnterCommandMode();
    gShowBufferMsg = true;
    CheckRemoteBuffer(gRemoteTimeout, gShowBufferMsg);
    // A silent remote has had its window, which has settled the link's mode.
    if (gNoRemoteResponse)
        gNoRemoteResponse = false;
    else
        GoOnline();
}

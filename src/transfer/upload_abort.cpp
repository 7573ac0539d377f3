#include "transfer/upload_abort.h"

#include <algorithm>
#include <cstdint>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "transfer/frm_upload.h"
#include "transfer/frm_upload_abort.h"
#include "transfer/modem_blocks.h"

namespace {

// The silence before and after an escape sequence, and the modem's forwarding delay beyond which the
// abort escapes (S8 = 24 is exactly 1.2 s).
constexpr int kGuardMs = 1200;
constexpr int16_t kFirstEscapingS8 = 25;
// Below this many bytes left, an escaped modem has nothing worth waiting for.
constexpr int64_t kWindowFromBytes = 4097;

double now() {
    return platform::clock().monotonic();
}

bool portOpen() {
    return CommPort().portOpen();
}

// The guard time counts from the last byte on the line, not from the last byte given to the port.
bool waitUntilSent() {
    const WaitRunning running;
    while (portOpen() && CommPort().outBufferCount() > 0) platform::DoEvents();
    return portOpen();
}

// The escape's replies are not judged: the link goes on either way and the wait follows.
bool escapeAndReturn() {
    if (!waitUntilSent()) return false;
    platform::Sleep(kGuardMs);
    SendCommand("+++");
    WaitAndReadPort(1.0f);
    if (!portOpen()) return false;
    SendCommand("ATO");
    WaitForResponse(2.0f, 27);
    return portOpen();
}

void holdWaitingWindow(int32_t seconds) {
    frmUploadAbort().Show();
    {
        const WaitRunning running;
        const double deadline = now() + seconds;
        while (portOpen() && deadline > now()) platform::DoEvents();
    }
    UnloadFrmUploadAbort();
}

}  // namespace

bool AbortEscapes(int16_t s8) {
    return s8 >= kFirstEscapingS8;
}

AbortWait UploadAbortWait(float elapsed, int32_t count, int32_t bitRate, int16_t s8, bool escaped) {
    const double bytesPerSecond = bitRate / 8.0;
    const float forwardingDelay = static_cast<float>(s8) * 0.05f;
    const double secs = std::max(0.0, vb::RoundHalfEven(elapsed));
    const auto rest = static_cast<int64_t>(vb::RoundHalfEven(count - bytesPerSecond * secs));
    const int64_t part = count % kBlockBytes;
    const double blocks = static_cast<double>(rest / kBlockBytes + 1) * kBlockSeconds;
    const double wait = escaped ? static_cast<double>(rest - part) / bytesPerSecond + blocks
                                : static_cast<double>(rest) / bytesPerSecond + forwardingDelay + blocks;
    return {static_cast<int32_t>(vb::RoundHalfEven(wait)), !(escaped && rest / kWindowFromBytes < 1)};
}

void AbortUpload(float elapsed, int32_t count, int32_t bitRate, int16_t s8) {
    if (frmUploadLoaded()) frmUpload().cmdHalt->setEnabled(false);
    if (!portOpen()) return;
    CommPort().output(kAbortMarker);
    const bool escaped = AbortEscapes(s8);
    if (escaped && !escapeAndReturn()) return;
    const AbortWait wait = UploadAbortWait(elapsed, count, bitRate, s8, escaped);
    if (wait.window) holdWaitingWindow(wait.seconds);
}

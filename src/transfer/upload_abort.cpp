#include "transfer/upload_abort.h"

#include <algorithm>
#include <cstdint>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/modes.h"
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
// A character on the line: start bit, eight data bits, stop bit.
constexpr int kBitsPerCharacter = 10;
// How much longer than its queue takes at its speed a port may need to empty before it is taken to have
// stopped sending (the modem holding it off).
constexpr double kDrainMarginSeconds = 2.0;

double now() {
    return platform::clock().monotonic();
}

bool portOpen() {
    return CommPort().portOpen();
}

enum class Drain { Empty, GivenUp, PortClosed };

// The guard time counts from the last byte on the line, not from the last byte given to the port. A port
// that stops sending would hold the escape back for good, and a held close must not wait behind it.
Drain waitUntilSent() {
    const WaitRunning running;
    const double perSecond = PortCharactersPerSecond();
    const double queued = perSecond > 0 ? CommPort().outBufferCount() / perSecond : 0.0;
    const double deadline = now() + queued + kDrainMarginSeconds;
    for (;;) {
        if (!portOpen()) return Drain::PortClosed;
        if (CommPort().outBufferCount() == 0) return Drain::Empty;
        if (CloseHeld() || now() >= deadline) return Drain::GivenUp;
        DoEventsInWait();
    }
}

enum class Escape { Done, Skipped, PortClosed };

// The escape's replies are not judged: the link goes on either way and the wait follows. Without silence
// before it, "+++" would be data; the modem then stays on line and forwards as it would unescaped.
Escape escapeAndReturn() {
    switch (waitUntilSent()) {
        case Drain::PortClosed:
            return Escape::PortClosed;
        case Drain::GivenUp:
            return Escape::Skipped;
        case Drain::Empty:
            break;
    }
    platform::Sleep(kGuardMs);
    SendCommand("+++");
    WaitAndReadPort(1.0f);
    if (!portOpen()) return Escape::PortClosed;
    SendCommand("ATO");
    WaitForResponse(2.0f, 27);
    return portOpen() ? Escape::Done : Escape::PortClosed;
}

// A held close ends the wait once the line has been quiet for the escape's guard time: the close takes
// the modem to command mode itself, and its escape must not land among the bytes still leaving the port.
void holdWaitingWindow(int32_t seconds) {
    frmUploadAbort().Show();
    {
        const WaitRunning running;
        const double deadline = now() + seconds;
        double lastSending = now();
        while (portOpen() && deadline > now()) {
            if (CommPort().outBufferCount() > 0) lastSending = now();
            if (CloseHeld() && now() - lastSending >= kGuardMs / 1000.0) break;
            DoEventsInWait();
        }
    }
    UnloadFrmUploadAbort();
}

}  // namespace

double PortCharactersPerSecond() {
    return platform::SerialControl::speedFromSettings(CommPort().settings()) /
           static_cast<double>(kBitsPerCharacter);
}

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
    bool escaped = false;
    if (AbortEscapes(s8)) {
        const Escape escape = escapeAndReturn();
        if (escape == Escape::PortClosed) return;
        escaped = escape == Escape::Done;
    }
    const AbortWait wait = UploadAbortWait(elapsed, count, bitRate, s8, escaped);
    if (wait.window) holdWaitingWindow(wait.seconds);
}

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
// The count reply's first characters, and the wait for what follows them.
constexpr int16_t kCountReplyLength = 22;
constexpr float kTailSeconds = 1.0f;

double FillPercent(double bytes, float capacity) {
    const int32_t count = vb::CLng(bytes);
    if (count == 0) return 0;
    if (count > 0 && count < kSmallestVisibleFill) return kSmallFillPercent;
    return bytes / capacity * 100;
}

// The count a download can go by: the number text starts, after blanks, with digits that end the text or
// a line. A sign, a fraction or a letter inside them is a reply that cannot be trusted to the byte.
std::optional<int32_t> TrustedCount(std::string_view numberText, double value, float capacity) {
    const size_t first = numberText.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t end = numberText.find_first_not_of("0123456789", first);
    if (end == first) return std::nullopt;
    if (end != std::string_view::npos && numberText[end] != vb::CR && numberText[end] != vb::LF &&
        numberText[end] != ' ')
        return std::nullopt;
    if (value < 0 || value > capacity) return std::nullopt;
    return vb::CLng(value);
}

}  // namespace

BufferCountReply ReadBufferCount(std::string_view reply, float capacity) {
    BufferCountReply read;
    const long equals = vb::InStr(reply, "=");
    if (equals == 0) {
        // No count in it: the message reads the number the reply starts with, as a rule 0.
        read.shown = vb::Val(reply);
        return read;
    }
    const std::string numberText = vb::Mid(reply, equals + 1, 10);
    read.shown = vb::Val(numberText);
    read.stored = vb::CLng(read.shown);
    read.fillPercent = FillPercent(read.shown, capacity);
    read.count = TrustedCount(numberText, read.shown, capacity);
    return read;
}

BufferReply AskBufferCommand(const std::string& command, float seconds, int16_t count) {
    SendCommand(command);
    std::string reply = WaitForResponse(seconds, count);
    if (reply.empty()) return {BufferAnswer::LocalSilent, reply};
    reply += WaitAndReadPort(kTailSeconds);
    if (IsNoRemoteReply(reply)) return {BufferAnswer::RemoteSilent, reply};
    return {BufferAnswer::Answered, reply};
}

BufferCheck CheckRemoteBuffer(float timeout, bool showBox) {
    ShowLinkState("WAITING FOR RESPONSE");
    const BufferReply reply = AskBufferCommand("AT$BN" + vb::Dec(gRemoteId), timeout, kCountReplyLength);
    if (reply.answer == BufferAnswer::LocalSilent) {
        LocalModemLost(reply.text);
        return BufferCheck::LocalSilent;
    }
    if (reply.answer == BufferAnswer::RemoteSilent) {
        gNoRemoteResponse = true;
        ShowNoRemote();
        return BufferCheck::RemoteSilent;
    }

    const BufferCountReply read = ReadBufferCount(reply.text, gLoggerCapacity);
    if (read.stored) gRemoteBufferBytes = *read.stored;
    ShowBufferFill(read.fillPercent);
    if (showBox)
        platform::MsgBox("There are " + vb::CStr(read.shown) + " Bytes Stored in the Remote Buffer.",
                         platform::vbInformation, "Check Remote Buffer");
    return read.count ? BufferCheck::Read : BufferCheck::Unreadable;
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

#include "transfer/remote_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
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
    if (count < kSmallestVisibleFill) return kSmallFillPercent;
    return bytes / capacity * 100;
}

// The digits of the count in the text after "=": past blanks, a run of digits that ends the text, a line,
// or stands before blanks only. Nothing when the text is no count: a sign, a fraction, a letter or digits
// after a blank ("0000012 45", a digit lost to noise) make a reply that cannot be trusted to the byte.
// Whatever follows the line end is the next line's, never more of the count.
std::optional<std::string_view> CountDigits(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t end = std::min(text.find_first_not_of("0123456789", first), text.size());
    if (end == first) return std::nullopt;
    const std::string_view rest = text.substr(end, text.find_first_of("\r\n", end) - end);
    if (rest.find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
    return text.substr(first, end - first);
}

// What a reply without "=" shows must still be a number of bytes ("-90", "12.5" or "1E999" is none).
bool IsWholeCount(double x) {
    return std::isfinite(x) && x >= 0 && x <= std::numeric_limits<int32_t>::max() && std::trunc(x) == x;
}

void ShowCount(const BufferCountReply& read) {
    if (read.refused)
        platform::MsgBox(kUnreadableCount, platform::vbExclamation, "Check Remote Buffer");
    else
        platform::MsgBox("There are " + vb::CStr(read.shown) + " Bytes Stored in the Remote Buffer.",
                         platform::vbInformation, "Check Remote Buffer");
}

}  // namespace

BufferCountReply ReadBufferCount(std::string_view reply, float capacity) {
    BufferCountReply read;
    const long equals = vb::InStr(reply, "=");
    if (equals == 0) {
        // No count in it: the message reads the number the reply starts with, as a rule 0.
        read.shown = vb::Val(reply);
        read.refused = !IsWholeCount(read.shown);
        if (!read.refused) read.fillPercent = 0;
        return read;
    }
    const std::string numberText = vb::Mid(reply, equals + 1, 10);
    const std::optional<std::string_view> digits = CountDigits(numberText);
    if (!digits) {
        read.refused = true;
        return read;
    }
    read.shown = vb::Val(*digits);
    read.stored = vb::CLng(read.shown);
    read.fillPercent = FillPercent(read.shown, capacity);
    if (read.shown <= capacity) read.count = read.stored;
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
    if (read.fillPercent) ShowBufferFill(*read.fillPercent);
    if (showBox) ShowCount(read);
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

#pragma once
// The remote unit's data buffer: how full it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a reply to "AT$BN" says.
struct BufferCountReply {
    // No number of bytes can be told from it (a sign, a fraction, a letter or a blank among the digits):
    // nothing is stored, the gauge stays, and the message says so instead of showing a number.
    bool refused = false;
    double shown = 0;                   // the number the count message shows
    std::optional<int32_t> stored;      // what gRemoteBufferBytes becomes; nothing: it keeps its value
    std::optional<double> fillPercent;  // the gauge, before it is held inside its range; nothing: it stays
    std::optional<int32_t> count;       // a count a download can go by: digits after "=", 0 to the capacity
};
BufferCountReply ReadBufferCount(std::string_view reply, float capacity);
// What the user is told when the reply gave no count.
inline constexpr const char* kUnreadableCount = "The number of bytes in the remote buffer could not be read.";

// A datalogger command's exchange: the wait for its first characters, then whatever follows within a second.
enum class BufferAnswer { LocalSilent, RemoteSilent, Answered };
struct BufferReply {
    BufferAnswer answer;
    std::string text;
};
// Shows nothing: the caller settles its own windows before the silent modem's.
BufferReply AskBufferCommand(const std::string& command, float seconds, int16_t count);

enum class BufferCheck {
    LocalSilent,   // frmNoLocal has been shown
    RemoteSilent,  // gNoRemoteResponse is set and ShowNoRemote has run
    Unreadable,    // the reply gave no count a download can go by
    Read,          // gRemoteBufferBytes holds the count this reply gave
};

// Asks the remote unit how many bytes its datalogger holds ("AT$BN"), sets gRemoteBufferBytes and the fill
// gauge, and shows the count when `showBox`. The caller has put the modem in command mode and returns it on
// line, unless gNoRemoteResponse is set: the remote was silent and ShowNoRemote has already run.
BufferCheck CheckRemoteBuffer(float timeout, bool showBox);
// Datalogger > Check Remote Buffer: from on line, the count shown in a box, back on line.
void CheckDataloggerBuffer();

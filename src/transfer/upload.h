#pragma once
// Sending a file over the acoustic link: the local modem is handed the file byte by byte while the link
// is on line and transmits it. The program cannot see the transmission, so it estimates its length from
// the size, the modem's transmit rate, its block structure and its forwarding delay, and reports the
// file sent only once every byte is with the modem and that time has run out.
#include <cstdint>
#include <optional>
#include <string>

// The local modem's registers a transfer follows, asked of the modem itself as the transfer starts (the
// register image may hold the remote unit's).
struct UploadRegisters {
    int16_t s2 = 0;   // packet retry mode
    int16_t s8 = 0;   // forwarding delay, in twentieths of a second
    int16_t s11 = 0;  // handshaking
};

// The largest file the modem takes without handshaking; nothing when any size may be sent.
std::optional<int32_t> UploadSizeLimit(const UploadRegisters& regs);
// The refusal of a file larger than that limit.
std::string FileTooLargeText(int32_t size);
// Seconds the modem takes to transmit `size` bytes at `bitRate` bit/s.
float UploadEstimate(int32_t size, int32_t bitRate, int16_t s8);

// File Transfer > Send File: from on line to on line, the result in a box.
void UploadFile();

// How the byte loop ended.
enum class SendEnd {
    Estimate,        // every byte handed over and the estimated transmission time ran out
    Halted,          // Halt, the window's unload or a close of the main window; the abort has run
    FileUnreadable,  // the file ended or failed before its size; the abort has run
    PortFailed,      // the serial port refused a byte
    PortClosed,      // the run ended under the loop: nothing more may reach the port
};
struct SentFile {
    int32_t count = 0;  // bytes handed to the port
    SendEnd end = SendEnd::Estimate;
};
// Hands file 1 to the port, one byte a pass while the port takes them, and drives frmUpload's bars.
// Sets gUploadDone, and the transmission bar to 100 %, when the estimated time ran out.
SentFile SendFileBytes(const UploadRegisters& regs, int32_t size, float estimate, int32_t bitRate);

#pragma once
// The program's open files by number: 1 the settings file or the file being sent, 2 the capture file,
// 3 the datalogger download file. Every file is opened in byte mode: bytes go in and out unchanged, with
// nothing added. Ending the program closes whichever are still open; bytes already written stay.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace open_files {

enum FileNumber : int { kSendFile = 1, kCaptureFile = 2, kDownloadFile = 3 };

// Opens `path` as file `number` for reading, and for writing at its end, creating it when it is missing (an
// existing file keeps its content). False when it cannot be opened or the number is already in use.
bool Open(int number, const QString& path);
// Opens `path` as file `number` for writing from its start: an existing file is emptied, a missing one
// created. False when it cannot be, or the number is already in use; an existing file then keeps its content.
bool Create(int number, const QString& path);
// Opens `path` as file `number` for reading only: a read-only file opens, a missing one is not created.
// False when it cannot be opened or the number is already in use.
bool OpenToRead(int number, const QString& path);
// True when `path` names the file open as `number` (also through another spelling or a link).
bool IsOpenAs(int number, const QString& path);
// Writes `bytes` at the end of the file; false when the number is not open or not every byte was written.
bool Append(int number, std::string_view bytes);
// Up to `count` next bytes of the file: fewer at its end, none when it cannot be read or the number is not
// open.
std::string Read(int number, int64_t count);
// The file's length in bytes; -1 when the number is not open.
int64_t Length(int number);
bool IsOpen(int number);
// Closes the file; nothing happens when the number is not open.
void Close(int number);
void CloseAll();

}  // namespace open_files

#pragma once
// Downloading the remote datalogger into a log file. The preparation reads the count and asks the user;
// the start opens the file and sets the remote unit sending; the main window's receive tick writes every
// payload into file 3 and ends the download when the file holds the count.
#include <cstddef>
#include <string>

// From on line: reads the count, then shows the empty-datalogger notice or the time the download takes.
void PrepareDataloggerDownload();
// Continue in the time window: asks for the file and starts the download (nothing unless gDLDownload).
void StartDataloggerDownload();
// The user ends a running download: the file keeps what arrived. The download still keeps the modem until
// the remote unit has stopped sending; then the box says what the file holds and what was dropped, and
// whether the unit was still sending when a deadline ended the wait.
void AbortDataloggerDownload();
// Writing the file failed: the download stops as an abort does, and the box says `why` first.
void FailDataloggerDownload(const std::string& why);
// Payload bytes that arrived after the download stopped: counted, never written.
void DownloadPayloadDropped(size_t bytes);
// The receive tick's watch, `heard` when the port brought bytes in this tick: the file's length in the
// download window and the end at the count; after a stop, the end once the stream has ended (the count's
// bytes all arrived, or the line quiet for a while since the stop) or its deadline has come.
void WatchDataloggerDownload(bool heard);
// The program is closing: file 3 keeps what has arrived, quietly; the link is left to the close, also when
// the time window holds it.
void CloseDownloadAtExit();

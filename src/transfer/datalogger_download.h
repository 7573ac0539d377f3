#pragma once
// Downloading the remote datalogger into a log file. The preparation reads the count and asks the user;
// the start opens the file and sets the remote unit sending; the main window's receive tick writes every
// payload into file 3 and ends the download when the file holds the count.
#include <string>

// From on line: reads the count, then shows the empty-datalogger notice or the time the download takes.
void PrepareDataloggerDownload();
// Continue in the time window: asks for the file and starts the download (nothing unless gDLDownload).
void StartDataloggerDownload();
// The user ends a running download: the file keeps what arrived, and the box says how much.
void AbortDataloggerDownload();
// The program is closing: file 3 keeps what has arrived, quietly; the link is left to the close, also when
// the time window holds it.
void CloseDownloadAtExit();
// Ends the running download: file 3 closed with what it holds, both flags cleared, then `message` in a box,
// the modem back on line and the download window away.
void EndDataloggerDownload(const std::string& message, int style);

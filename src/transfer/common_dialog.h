#pragma once
// The file dialog that the file upload, the capture and the datalogger download share. It keeps the name
// chosen last in any of them, and offers it in the next one that does not clear it first.
#include <optional>
#include <string>

#include "platform/file_dialog.h"

platform::CommonDialog& CommonDialog1();

// Asks for a file to write, in the current folder: the dialog asks before an existing file is replaced and
// demands an existing folder. The path as the dialog returned it, or nothing when the user cancelled or
// gave a name too short to be one.
std::optional<std::string> ChooseFileToWrite(const std::string& title, const std::string& filter);
// Asks for an existing file to read, in the current folder; as ChooseFileToWrite, and nothing is offered
// from an earlier choice.
std::optional<std::string> ChooseFileToRead(const std::string& title, const std::string& filter);

#pragma once
// The settings file Kestrovin.CFG in the current folder: one "KEY=value" line per setting, each ended
// by CR LF. The link and unit keys are read and written here; the planner window keeps its own keys in
// the same file through the helpers below, and joins the end of a run's write through ConfigLinesOwner.
#include <sys/types.h>

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kConfigFileName = "Kestrovin.CFG";

void ReadConfigFile();
void WriteConfigFile();

// The file in the folder that is current now, named relative to it, so that a folder whose name is not
// UTF-8 holds it as well.
QString ConfigFilePath();
// The file's lines without their line ends (CR LF, CR or LF); nothing when it cannot be opened. A read
// that fails part-way gives the whole lines read before the failure.
std::optional<std::vector<std::string>> ReadConfigLines();
// The value when `line` carries `key`: the line starts with the key and "=". A key standing later in a
// line, inside a typed text, does not count.
std::optional<std::string> ConfigValue(std::string_view line, std::string_view key);
// "KEY=value", with CR and LF taken out so that a typed text cannot start a line of its own.
std::string ConfigLine(std::string_view key, std::string_view value);
// The link and unit lines, in the file's order; "VIEW=TRUE" only while commands are echoed.
std::vector<std::string> LinkConfigLines();
// Replaces the file with `lines`. The new content is written beside it and takes its place only once
// complete, so a failed write leaves the old file whole; returns false then. A link named like the file
// stays a link, also one to a file not made yet: the file it leads to gets the lines.
bool WriteConfigLines(const std::vector<std::string>& lines);

// The system calls the replacing makes on the new file: a test gives its own to have the disk fail where a
// real one cannot be made to.
struct SaveCalls {
    int (*fchown)(int fd, uid_t owner, gid_t group);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
};
// Installs the calls the replacing makes; returns the ones installed before.
SaveCalls SetSaveCalls(SaveCalls calls);

// Lines another part of the program keeps in this file after the link lines (the battery planner's),
// which the end of a run writes without this layer knowing their window.
struct ConfigLinesOwner {
    // Before the write: the lines are made ready (the planner loads its window, hidden, whose load reads
    // its keys from the file as it is on disk).
    std::function<void()> open;
    std::function<std::vector<std::string>()> lines;
    // After it: the planner unloads its window again, whose unload rewrites the file in the same form.
    std::function<void()> close;
};
// Installs the owner the end of a run writes with; returns the one installed before.
ConfigLinesOwner SetConfigLinesOwner(ConfigLinesOwner owner);

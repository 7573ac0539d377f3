#include "link/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "link/main_view.h"
#include "link/shared_state.h"
#include "link/vb_text.h"

namespace {

// Longest speed-of-sound value read: anything after it is not part of the number.
constexpr long kSoundSpeedChars = 9;

void showCommandsEchoed() {
    SetCommandView(true);
}

// A speed of 0 or less would make every range 0 or negative, and the Range Options window refuses it: the
// speed stays as it was.
void readSoundSpeed(const std::string& value) {
    const float speed = vb::CSng(vb::Val(vb::Left(value, kSoundSpeedChars)));
    if (std::isfinite(speed) && speed > 0) gSoundSpeed = speed;
}

// One link or unit key: how its value is written (nothing: no line) and how a read value is taken.
struct LinkSetting {
    const char* key;
    std::optional<std::string> (*written)();
    void (*read)(const std::string& value);
};

const std::array<LinkSetting, 6> kLinkSettings{{
    {"PORT", [] { return std::optional(vb::Dec(gCommPort)); },
     [](const std::string& v) { gCommPort = vb::CInt(vb::Val(v)); }},
    {"PCBAUD", [] { return std::optional(vb::Dec(gPCBaudIndex)); },
     [](const std::string& v) { gPCBaudIndex = vb::CInt(vb::Val(v)); }},
    {"RNGUNIT", [] { return std::optional(vb::Dec(gRangeUnits)); },
     [](const std::string& v) { gRangeUnits = vb::CInt(vb::Val(v)); }},
    {"SOUNDSPD", [] { return std::optional(vb::Format(gSoundSpeed, "0.#")); }, readSoundSpeed},
    {"SPDUNIT", [] { return std::optional(vb::Dec(gSpeedUnits)); },
     [](const std::string& v) { gSpeedUnits = vb::CInt(vb::Val(v)); }},
    {"VIEW", [] { return gViewCommands ? std::optional<std::string>("TRUE") : std::nullopt; },
     [](const std::string& v) {
         if (v == "TRUE") showCommandsEchoed();
     }},
}};

// Constructed at its first use: the planner installs itself while the program's statics are made.
ConfigLinesOwner& installedOwner() {
    static ConfigLinesOwner owner;
    return owner;
}

std::vector<std::string> splitLines(const std::string& text, bool complete) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            // An unended last line is whole only when the read was.
            if (complete) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, vb::vbCrLf) == 0 ? 2 : 1);
    }
    return lines;
}

// Every byte of `content` into the open file `fd`; false when the system takes fewer (a full disk, a size
// limit).
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written <= 0) return false;
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Where the file `name` of the current folder really is: the file a link names, so that the link stays.
std::string resolvedPath(const std::string& name) {
    char* target = ::realpath(name.c_str(), nullptr);
    if (!target) return name;
    std::string path(target);
    std::free(target);
    return path;
}

// A file whose every write permission was taken away was made read-only on purpose: it keeps its content.
bool markedReadOnly(const struct stat& file) {
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Puts `content` in the place of the file `name` of the current folder. It is written beside it first and
// takes its place only once complete and on disk, so a failed write leaves the old file whole. The system's
// own calls on the relative name: Qt's save and temporary files make the name absolute through a QString,
// which loses every byte of the folder's name that is not UTF-8, and then miss the folder.
bool replaceFile(const std::string& name, std::string_view content) {
    const std::string path = resolvedPath(name);
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed && markedReadOnly(old)) return false;
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    // The file replaced keeps its permissions.
    bool done =
        (!existed || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, content) && ::fsync(fd) == 0;
    done = ::close(fd) == 0 && done;
    done = done && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!done) ::unlink(temporary.c_str());
    return done;
}

}  // namespace

QString ConfigFilePath() {
    // Relative: the current folder's absolute name, decoded into a QString, loses any byte that is not
    // UTF-8, and would then name a folder that does not exist.
    return QString::fromLatin1(kConfigFileName);
}

std::optional<std::vector<std::string>> ReadConfigLines() {
    QFile file(ConfigFilePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    return splitLines(std::string(data.constData(), static_cast<size_t>(data.size())),
                      file.error() == QFileDevice::NoError);
}

std::optional<std::string> ConfigValue(std::string_view line, std::string_view key) {
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
        return std::nullopt;
    return std::string(line.substr(key.size() + 1));
}

std::string ConfigLine(std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == vb::CR || c == vb::LF; }),
               line.end());
    return line;
}

std::vector<std::string> LinkConfigLines() {
    std::vector<std::string> lines;
    for (const LinkSetting& setting : kLinkSettings)
        if (const auto value = setting.written()) lines.push_back(ConfigLine(setting.key, *value));
    return lines;
}

bool WriteConfigLines(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + vb::vbCrLf;
    return replaceFile(kConfigFileName, content);
}

void ReadConfigFile() {
    const auto lines = ReadConfigLines();
    if (!lines) return;
    for (const std::string& line : *lines)
        for (const LinkSetting& setting : kLinkSettings)
            if (const auto value = ConfigValue(line, setting.key)) setting.read(*value);
}

ConfigLinesOwner SetConfigLinesOwner(ConfigLinesOwner owner) {
    return std::exchange(installedOwner(), std::move(owner));
}

void WriteConfigFile() {
    const ConfigLinesOwner& owner = installedOwner();
    if (owner.open) owner.open();
    std::vector<std::string> lines = LinkConfigLines();
    if (owner.lines) {
        const std::vector<std::string> more = owner.lines();
        lines.insert(lines.end(), more.begin(), more.end());
    }
    WriteConfigLines(lines);
    if (owner.close) owner.close();
}

#include "link/settings_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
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

SaveCalls& saveCalls() {
    static SaveCalls calls{::fchown, ::write, ::fsync, ::close};
    return calls;
}

// Every byte of `content` into the open file `fd`; false when the system takes fewer (a full disk, a size
// limit).
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = saveCalls().write(fd, content.data(), content.size());
        if (written <= 0) return false;
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The system's own limit on the links followed in a row: a longer chain goes round in a circle.
constexpr int kMostLinksFollowed = 40;

// The folder part of `path` with its last "/"; nothing for a name in the current folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the file `path` really is: a link is followed to the name it holds, also when no file has that name
// yet (a shared settings file set up before its first run), so that the link stays. A relative name in a
// link is relative to the link's folder. Nothing when the links go round in a circle.
std::optional<std::string> resolvedPath(std::string path) {
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return path;
        std::array<char, PATH_MAX> held{};
        const ssize_t size = ::readlink(path.c_str(), held.data(), held.size());
        if (size < 0) return std::nullopt;
        const std::string target(held.data(), static_cast<size_t>(size));
        path = target.starts_with('/') ? target : folderOf(path) + target;
    }
    return std::nullopt;
}

// A file whose every write permission was taken away was made read-only on purpose: it keeps its content.
bool markedReadOnly(const struct stat& file) {
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Names tried for the temporary file before the replacing gives up.
constexpr int kTemporaryNames = 100;

struct Temporary {
    int fd;
    std::string name;
};

// A file made anew beside `path`, under a name nobody uses: a file, link or folder already there is someone
// else's and is passed by. Made as any new file of the user's (0666 less the mask), which a new settings
// file keeps.
std::optional<Temporary> createTemporary(const std::string& path) {
    const std::string stem = vb::Concat(path, ".", std::to_string(::getpid()));
    for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
        std::string name = stem;
        if (attempt > 0) name += vb::Concat("-", std::to_string(attempt));
        name += ".new";
        // O_EXCL also refuses a link of that name, whether or not it leads anywhere.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return Temporary{fd, std::move(name)};
    }
    return std::nullopt;
}

// The new file takes the old one's owner, group and permissions. Run as root (to reach the serial device),
// the user's file stays the user's; a user may not give a file away, and another user's file becomes theirs,
// as any save of theirs makes it.
bool keepOwnerAndPermissions(int fd, const struct stat& old) {
    return (saveCalls().fchown(fd, old.st_uid, old.st_gid) == 0 || errno == EPERM) &&
           ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Puts `content` in the place of the file `name` of the current folder. It is written beside it first and
// takes its place only once complete and on disk, so a failed write leaves the old file whole. The system's
// own calls on the relative name: Qt's save and temporary files make the name absolute through a QString,
// which loses every byte of the folder's name that is not UTF-8, and then miss the folder.
bool replaceFile(const std::string& name, std::string_view content) {
    const auto path = resolvedPath(name);
    if (!path) return false;
    struct stat old {};
    const bool existed = ::stat(path->c_str(), &old) == 0;
    if (existed && markedReadOnly(old)) return false;
    const auto temporary = createTemporary(*path);
    if (!temporary) return false;
    bool done = (!existed || keepOwnerAndPermissions(temporary->fd, old)) &&
                writeAll(temporary->fd, content) && saveCalls().fsync(temporary->fd) == 0;
    done = saveCalls().close(temporary->fd) == 0 && done;
    done = done && std::rename(temporary->name.c_str(), path->c_str()) == 0;
    if (!done) ::unlink(temporary->name.c_str());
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

SaveCalls SetSaveCalls(SaveCalls calls) {
    return std::exchange(saveCalls(), calls);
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

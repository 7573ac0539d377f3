#include "link/open_files.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

#include "platform/program_end.h"

namespace open_files {
namespace {

std::map<int, std::unique_ptr<QFile>>& files() {
    static std::map<int, std::unique_ptr<QFile>> open;
    return open;
}

QFile* find(int number) {
    const auto it = files().find(number);
    return it == files().end() ? nullptr : it->second.get();
}

// Ending the program at once runs no destructors: the files are closed by the end's cleanups.
void closeAtProgramEnd() {
    static const int registered = platform::addEndCleanup(CloseAll);
    (void)registered;
}

bool openAs(int number, const QString& path, QIODevice::OpenMode mode) {
    if (find(number)) return false;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: a failing write (a full disk) shows in the write that failed, not later at a flush, and a
    // file cut short while it is read at the first byte that is missing.
    if (!file->open(mode | QIODevice::Unbuffered)) return false;
    closeAtProgramEnd();
    files()[number] = std::move(file);
    return true;
}

}  // namespace

bool Open(int number, const QString& path) {
    return openAs(number, path, QIODevice::ReadWrite);
}

bool Create(int number, const QString& path) {
    return openAs(number, path, QIODevice::ReadWrite | QIODevice::Truncate);
}

bool OpenToRead(int number, const QString& path) {
    return openAs(number, path, QIODevice::ReadOnly);
}

std::string Read(int number, int64_t count) {
    QFile* file = find(number);
    if (!file || count <= 0) return {};
    std::string bytes(static_cast<size_t>(count), '\0');
    const qint64 got = file->read(bytes.data(), count);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

bool IsOpenAs(int number, const QString& path) {
    const QFile* file = find(number);
    if (!file) return false;
    const QFileInfo open(file->fileName());
    const QFileInfo other(path);
    // Both exist when they are the same file: the canonical forms settle spelling and links.
    return other.exists() && open.canonicalFilePath() == other.canonicalFilePath();
}

bool Append(int number, std::string_view bytes) {
    QFile* file = find(number);
    if (!file || (!file->isSequential() && !file->seek(file->size()))) return false;
    const auto size = static_cast<qint64>(bytes.size());
    return file->write(bytes.data(), size) == size;
}

int64_t Length(int number) {
    const QFile* file = find(number);
    return file ? file->size() : -1;
}

bool IsOpen(int number) {
    return find(number) != nullptr;
}

void Close(int number) {
    files().erase(number);
}

void CloseAll() {
    files().clear();
}

}  // namespace open_files

/*
 * Packs a CommonDialog's settings into a request, passes it to the installed FileDialogs, and
 * copies a chosen path back into FileName so the next showing offers it. It also splits filter
 * texts into description and pattern entries.
 */
#include "platform/file_dialog.h"

#include <stdexcept>

namespace platform {
namespace {

FileDialogs* gFileDialogs = nullptr;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> fields(const std::string& filter) {
    std::vector<std::string> out;
    size_t from = 0;
    // Each "|" ends a field and the text after the last one is the final field, so
    // "Text|*.txt|All" gives "Text", "*.txt", "All".
    for (size_t bar; (bar = filter.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(trimmed(filter.substr(from, bar - from)));
    out.push_back(trimmed(filter.substr(from)));
    return out;
}

}  // namespace

FileDialogs& fileDialogs() {
    if (!gFileDialogs) throw std::logic_error("no file dialogs installed");
    return *gFileDialogs;
}

void setFileDialogs(FileDialogs* d) {
    gFileDialogs = d;
}

std::vector<FileFilter> parseFileFilter(const std::string& filter) {
    std::vector<FileFilter> entries;
    // A blank filter gives no entries rather than one entry with an empty description.
    if (trimmed(filter).empty()) return entries;
    const std::vector<std::string> parts = fields(filter);
    for (size_t i = 0; i < parts.size(); i += 2) {
        // Fields pair up as description then patterns: in that example "All" has no partner, so it
        // gets "*".
        const std::string patterns = i + 1 < parts.size() ? parts[i + 1] : "";
        entries.push_back({parts[i], patterns.empty() ? "*" : patterns});
    }
    return entries;
}

std::optional<std::string> CommonDialog::show(FileDialogKind kind) {
    const FileDialogRequest request{kind, FileName, Flags, InitDir, DialogTitle, Filter};
    std::optional<std::string> chosen = fileDialogs().showFileDialog(request);
    if (chosen) FileName = *chosen;
    return chosen;
}

}  // namespace platform

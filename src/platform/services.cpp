// The installed implementation of each platform seam.
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "platform/settings_store.h"

namespace platform {
namespace {
// Each pointer is set only by its setter, and the matching accessor throws logic_error while it is
// null.
Dialogs* gDialogs = nullptr;
SettingsStore* gStore = nullptr;
ProgramEnder* gEnder = nullptr;
// An ordered map keyed by id, so EndProgram runs the cleanups in ascending id, which is the order
// they were added.
std::map<int, std::function<void()>>& cleanups() {
    static std::map<int, std::function<void()>> c;
    return c;
}
// Ids start at 1 and are never reused, so removing one id can never drop a later registration.
int gNextCleanup = 1;

template <class T>
T& need(T* p, const char* what) {
    if (!p) throw std::logic_error(std::string("no ") + what + " installed");
    return *p;
}
}  // namespace

Dialogs& dialogs() {
    return need(gDialogs, "dialogs");
}
void setDialogs(Dialogs* d) {
    gDialogs = d;
}
SettingsStore& settingsStore() {
    return need(gStore, "settings store");
}
void setSettingsStore(SettingsStore* s) {
    gStore = s;
}
ProgramEnder& programEnder() {
    return need(gEnder, "program ender");
}
void setProgramEnder(ProgramEnder* e) {
    gEnder = e;
}

int MsgBox(const ShownText& text, int style, const std::string& title) {
    // An empty title is replaced by the program's title.
    return dialogs().messageBox(text, style, title.empty() ? kProgramTitle : title);
}

ShownText TextWithPath(const std::string& before, const std::string& path, const std::string& after) {
    // The path stands on a line of its own. When after is empty, no trailing line break is added.
    ShownText text = before + "\r\n" + ShownText::Path(path);
    if (!after.empty()) text += "\r\n" + after;
    return text;
}

MsgButtons msgButtons(int style) {
    // Only the low four bits pick the buttons, so icon bits are ignored. Any value other than
    // OKCancel or YesNo shows a single OK.
    switch (style & 0x0F) {
        case vbOKCancel:
            return MsgButtons::OkCancel;
        case vbYesNo:
            return MsgButtons::YesNo;
        default:
            return MsgButtons::Ok;
    }
}

MsgIcon msgIcon(int style) {
    // Bits 0x70 pick the icon, and an unlisted value shows none.
    switch (style & 0x70) {
        case vbQuestion:
            return MsgIcon::Question;
        case vbExclamation:
            return MsgIcon::Warning;
        case vbInformation:
            return MsgIcon::Information;
        default:
            return MsgIcon::None;
    }
}

int addEndCleanup(std::function<void()> cleanup) {
    const int id = gNextCleanup++;
    cleanups()[id] = std::move(cleanup);
    return id;
}

void removeEndCleanup(int id) {
    cleanups().erase(id);
}

void EndProgram() {
    // A cleanup that fails must not keep the others (the port, the other files) from closing.
    auto pending = cleanups();
    for (auto& [id, cleanup] : pending) {
        try {
            cleanup();
        } catch (...) {
        }
    }
    programEnder().terminate();
    std::abort();  // an ender that returned would let the program run on half-closed
}

}  // namespace platform

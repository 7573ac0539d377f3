#include "transfer/common_dialog.h"

#include "platform/form.h"

namespace {

// Shorter names are what a cancelled dialog of old left behind, not a file.
constexpr size_t kShortestName = 2;

// A control of the main window: a fresh program (and each test) starts with a fresh one.
struct DialogSlot {
    DialogSlot() {
        platform::FormRegistry::instance().add([this] { dialog = platform::CommonDialog{}; });
    }
    platform::CommonDialog dialog;
};

std::optional<std::string> choose(platform::FileDialogKind kind, int flags, const std::string& title,
                                  const std::string& filter) {
    platform::CommonDialog& dialog = CommonDialog1();
    dialog.Flags = flags;
    dialog.InitDir = std::string(platform::kCurrentFolder);
    dialog.DialogTitle = title;
    dialog.Filter = filter;
    std::optional<std::string> chosen =
        kind == platform::FileDialogKind::Open ? dialog.ShowOpen() : dialog.ShowSave();
    if (!chosen || chosen->size() < kShortestName) return std::nullopt;
    return chosen;
}

}  // namespace

platform::CommonDialog& CommonDialog1() {
    static DialogSlot slot;
    return slot.dialog;
}

std::optional<std::string> ChooseFileToWrite(const std::string& title, const std::string& filter) {
    return choose(
        platform::FileDialogKind::Save,
        platform::cdlOFNOverwritePrompt | platform::cdlOFNHideReadOnly | platform::cdlOFNPathMustExist, title,
        filter);
}

std::optional<std::string> ChooseFileToRead(const std::string& title, const std::string& filter) {
    CommonDialog1().FileName.clear();
    return choose(
        platform::FileDialogKind::Open,
        platform::cdlOFNFileMustExist | platform::cdlOFNHideReadOnly | platform::cdlOFNPathMustExist, title,
        filter);
}

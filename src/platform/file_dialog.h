#pragma once
// The file dialog: one control through which the program chooses a file to open or to save. Its settings
// stay between showings and it keeps the name chosen last, which the next showing offers again. Showing it
// goes through the installed FileDialogs: a real dialog in the program, a script in the tests. Showing it
// never changes the current folder (the settings file lives there).
//
// Paths are UTF-8 texts, used exactly as the dialog returned them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the dialog demands of the chosen name; the values can be or-ed.
enum FileDialogFlag : int {
    cdlOFNOverwritePrompt = 0x2,   // a save asks before an existing file is replaced
    cdlOFNHideReadOnly = 0x4,      // no "open read-only" check box
    cdlOFNPathMustExist = 0x800,   // the folder must exist
    cdlOFNFileMustExist = 0x1000,  // an open takes only an existing file
};

enum class FileDialogKind { Open, Save };

// The current folder as a dialog's first folder. Relative, because the folder's absolute name, decoded
// into a QString, loses every byte that is not UTF-8 and then names a folder that does not exist; a name
// typed into the dialog in such a folder comes back relative to it ("./name") and opens there.
inline constexpr std::string_view kCurrentFolder = ".";

// One showing, as the program set the dialog up.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string fileName;  // filled in when it opens
    int flags = 0;
    std::string initDir;  // empty: the current folder
    std::string title;
    std::string filter;  // "Description|pattern|Description|pattern...", blanks around "|" ignored
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The path chosen, or nothing when the user cancelled.
    virtual std::optional<std::string> showFileDialog(const FileDialogRequest& request) = 0;
};

FileDialogs& fileDialogs();
void setFileDialogs(FileDialogs* d);

// One entry of a filter: what the user reads, and the patterns it stands for (";" between several).
struct FileFilter {
    std::string description;
    std::string patterns;
};
// The entries of a filter text; a description without a pattern after it matches every file.
std::vector<FileFilter> parseFileFilter(const std::string& filter);

// The dialog control with its settings. A cancel gives nothing and keeps the name chosen before for the
// next showing; it never stands for a choice.
class CommonDialog {
  public:
    std::string FileName;
    int Flags = 0;
    std::string InitDir;
    std::string DialogTitle;
    std::string Filter;

    std::optional<std::string> ShowOpen() { return show(FileDialogKind::Open); }
    std::optional<std::string> ShowSave() { return show(FileDialogKind::Save); }

  private:
    std::optional<std::string> show(FileDialogKind kind);
};

}  // namespace platform

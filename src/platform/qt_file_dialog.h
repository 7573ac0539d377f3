#pragma once
// The file dialog shown to the user.
#include <QFileDialog>

#include "platform/file_dialog.h"

namespace platform {

class QtFileDialogs : public FileDialogs {
  public:
    std::optional<std::string> showFileDialog(const FileDialogRequest& request) override;
};

// The dialog a request asks for: mode, title, folder, name filled in, filters and the checks of its flags.
void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// A filter text as the dialog's name filters ("Description (patterns)").
QStringList nameFilters(const std::string& filter);

}  // namespace platform

#include "platform/qt_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {
namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QStringList nameFilters(const std::string& filter) {
    QStringList filters;
    for (const FileFilter& entry : parseFileFilter(filter)) {
        QString patterns = fromUtf8(entry.patterns);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog reads the patterns from the last parentheses; the description keeps what it says.
        filters << fromUtf8(entry.description) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open of an existing file only; a save, or an open that may name a new file, takes any name.
    const bool mustExist = !save && (request.flags & cdlOFNFileMustExist) != 0;
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & cdlOFNOverwritePrompt) == 0);
    dialog.setWindowTitle(fromUtf8(request.title));
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    const QString folder = request.initDir.empty() ? QDir::currentPath() : fromUtf8(request.initDir);
    dialog.setDirectory(folder);
    if (!request.fileName.empty()) dialog.selectFile(fromUtf8(request.fileName));
}

std::optional<std::string> QtFileDialogs::showFileDialog(const FileDialogRequest& request) {
    // No parent: a window that goes away while the dialog is up must not take the dialog with it.
    QFileDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    setUpFileDialog(dialog, request);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        // A typed name may point into a folder that is not there; the dialog itself lets it through.
        if ((request.flags & cdlOFNPathMustExist) == 0 || QFileInfo(chosen).dir().exists())
            return chosen.toStdString();
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QStringLiteral("The folder of this name does not exist:\n") + chosen);
    }
}

}  // namespace platform

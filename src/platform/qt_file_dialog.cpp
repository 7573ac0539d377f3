#include "platform/qt_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include "platform/qt_dialogs.h"

namespace platform {
namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Patterns as the dialog reads them, separated by blanks; the program's filters separate them by ";".
QStringList patternList(const QString& patterns) {
    static const QRegularExpression separators(QStringLiteral("[; ]+"));
    return patterns.split(separators, Qt::SkipEmptyParts);
}

// A description that already ends in its patterns in parentheses ("Log files (*.log)"), without them: the
// entry names them once.
QString withoutOwnPatterns(const QString& description, const QStringList& patterns) {
    static const QRegularExpression lastParentheses(QStringLiteral("\\s*\\(([^()]*)\\)$"));
    const QRegularExpressionMatch named = lastParentheses.match(description);
    if (!named.hasMatch() || patternList(named.captured(1)) != patterns) return description;
    return description.left(named.capturedStart());
}

}  // namespace

QStringList nameFilters(const std::string& filter) {
    QStringList filters;
    for (const FileFilter& entry : parseFileFilter(filter)) {
        const QStringList patterns = patternList(fromUtf8(entry.patterns));
        // The dialog reads the patterns from the last parentheses; the description keeps what else it says.
        filters << withoutOwnPatterns(fromUtf8(entry.description), patterns) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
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
    dialog.setDirectory(fromUtf8(request.initDir.empty() ? std::string(kCurrentFolder) : request.initDir));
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
        QMessageBox missing(QMessageBox::Warning, dialog.windowTitle(), QString(), QMessageBox::Ok, &dialog);
        setBoxText(missing, TextWithPath("The folder of this name does not exist:", chosen.toStdString()));
        missing.exec();
    }
}

}  // namespace platform

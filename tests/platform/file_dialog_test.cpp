// The file dialog: its settings, the name it keeps, and the real dialog answered from a timer.
#include "platform/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "box_lines.h"
#include "platform/qt_file_dialog.h"
#include "platform_fixture.h"
#include "scripted_file_dialogs.h"

namespace {

using platform::FileDialogKind;
using platform::FileDialogRequest;

TEST(FileFilter, PairsOfDescriptionAndPatterns) {
    const auto entries = platform::parseFileFilter("Log files (*.log) |*.log | All Files (*.*) | *.*");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, "Log files (*.log)");
    EXPECT_EQ(entries[0].patterns, "*.log");
    EXPECT_EQ(entries[1].description, "All Files (*.*)");
    EXPECT_EQ(entries[1].patterns, "*.*");
    EXPECT_TRUE(platform::parseFileFilter("").empty());
    EXPECT_EQ(platform::parseFileFilter("Anything").at(0).patterns, "*");
}

// The dialog reads an entry's patterns from its last parentheses; each entry names them once.
TEST(FileFilter, NameFiltersNameThePatternsOnce) {
    struct Case {
        const char* filter;
        QStringList shown;
    };
    const Case cases[] = {
        {"Log files (*.log) |*.log | All Files (*.*) | *.*", {"Log files (*.log)", "All Files (*.*)"}},
        {"All Files (*.*) | *.*", {"All Files (*.*)"}},
        {"Log files|*.log", {"Log files (*.log)"}},
        {"Texts (*.txt;*.log)|*.txt;*.log", {"Texts (*.txt *.log)"}},
        {"Texts (*.txt; *.log)|*.txt;*.log", {"Texts (*.txt *.log)"}},
        {"Texts (*.txt)|*.txt;*.log", {"Texts (*.txt) (*.txt *.log)"}},
        {"Old logs (*.log)|*.bak", {"Old logs (*.log) (*.bak)"}},
        {"Anything", {"Anything (*)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::nameFilters(c.filter), c.shown) << c.filter;
}

TEST(CommonDialog, KeepsTheNameChosenLastAndACancelNeverStandsForAChoice) {
    testing_support::ScriptedFileDialogs script;
    platform::setFileDialogs(&script);
    platform::CommonDialog dialog;
    dialog.DialogTitle = "Capture File";
    dialog.Flags = platform::cdlOFNOverwritePrompt;
    script.choose("/data/first.log");
    EXPECT_EQ(dialog.ShowSave(), "/data/first.log");
    script.cancel();
    EXPECT_EQ(dialog.ShowOpen(), std::nullopt);
    EXPECT_EQ(dialog.FileName, "/data/first.log");

    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(script.shown()[0].fileName, "");
    EXPECT_EQ(script.shown()[0].title, "Capture File");
    EXPECT_EQ(script.shown()[1].kind, FileDialogKind::Open);
    EXPECT_EQ(script.shown()[1].fileName, "/data/first.log");
    platform::setFileDialogs(nullptr);
}

TEST(QtFileDialog, SetUpFollowsTheRequest) {
    QTemporaryDir folder;
    QFileDialog save;
    platform::setUpFileDialog(save, {FileDialogKind::Save, "name.log", platform::cdlOFNOverwritePrompt,
                                     folder.path().toStdString(), "DataLogger file", "Log files|*.log"});
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.windowTitle(), "DataLogger file");
    EXPECT_EQ(QDir(save.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(save.nameFilters(), QStringList{"Log files (*.log)"});

    QFileDialog open;
    platform::setUpFileDialog(open, {FileDialogKind::Open, "", platform::cdlOFNFileMustExist, "", "t", ""});
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(open.testOption(QFileDialog::DontConfirmOverwrite));
}

// Once the next modal widget of type W is up, runs `act` on it.
template <class W>
void whenShown(std::function<void(W&)> act) {
    QTimer::singleShot(10, [act] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!widget) return whenShown<W>(act);
        act(*widget);
    });
}

// Types `path` into the dialog's name field as a user does. The dialog's own selectFile leaves that field
// alone once it has the focus, and an accept of the empty field opens the folder instead of answering.
void typeName(QFileDialog& dialog, const QString& path) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(path);
}

TEST(QtFileDialog, GivesTheChosenPathOrNothingAndLeavesTheCurrentFolder) {
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    const QString chosen = elsewhere.filePath("capture.log");
    platform::QtFileDialogs dialogs;
    const FileDialogRequest request{FileDialogKind::Save,
                                    "",
                                    platform::cdlOFNPathMustExist,
                                    elsewhere.path().toStdString(),
                                    "Capture File",
                                    "All Files (*.*) | *.*"};

    whenShown<QFileDialog>([chosen](QFileDialog& d) {
        typeName(d, chosen);
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(dialogs.showFileDialog(request), chosen.toStdString());
    EXPECT_EQ(QDir::currentPath(), before);

    whenShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.showFileDialog(request), std::nullopt);
}

class QtFileDialogInFolder : public testing_support::PlatformFixture {};

// Qt's absolute name of a folder whose name is not UTF-8 has the byte replaced and names no folder. The
// dialog's listing cannot show such a folder either; a name typed there comes back relative to it.
TEST_F(QtFileDialogInFolder, ANameTypedInAStartFolderNamedInLatin1IsWrittenThere) {
    const std::string folder = enterFolderNamed("relev\xE9");
    platform::QtFileDialogs real;
    for (const std::string& initDir : {std::string(platform::kCurrentFolder), std::string()}) {
        SCOPED_TRACE("first folder \"" + initDir + "\"");
        whenShown<QFileDialog>([](QFileDialog& d) {
            typeName(d, QStringLiteral("capture.log"));
            QMetaObject::invokeMethod(&d, "accept");
            // A folder the dialog finds missing gets a box of its own; the test ends it instead of hanging.
            QTimer::singleShot(200, &d, [&d] {
                if (auto* box = d.findChild<QMessageBox*>()) box->reject();
                d.reject();
            });
        });
        const std::optional<std::string> chosen = real.showFileDialog(
            {FileDialogKind::Save, "", platform::cdlOFNPathMustExist, initDir, "Capture File", ""});
        ASSERT_TRUE(chosen.has_value());
        QFile file(QString::fromStdString(*chosen));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << *chosen;
        file.write("captured");
        file.close();
        EXPECT_EQ(testing_support::BytesOfFile(folder + "/capture.log"), "captured") << *chosen;
        file.remove();
    }
}

TEST(QtFileDialog, ANameInAFolderThatIsNotThereIsRefused) {
    QTemporaryDir folder;
    // Long enough for the box to break the path after a hyphen or a slash, were it not kept whole.
    const QString missing = folder.filePath("no-such-folder.2024-05/station-12.north/capture-2024.05.17.log");
    platform::QtFileDialogs dialogs;
    bool warned = false;
    bool pathWhole = false;
    whenShown<QFileDialog>([&](QFileDialog& d) {
        typeName(d, missing);
        QMetaObject::invokeMethod(&d, "accept");
        whenShown<QMessageBox>([&](QMessageBox& box) {
            warned = true;
            pathWhole = testing_support::NoLineBroken(box);
            box.accept();
            whenShown<QFileDialog>([](QFileDialog& again) { again.reject(); });
        });
    });
    const FileDialogRequest request{
        FileDialogKind::Save, "", platform::cdlOFNPathMustExist, folder.path().toStdString(),
        "Capture File",       ""};
    EXPECT_EQ(dialogs.showFileDialog(request), std::nullopt);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(pathWhole);
}

}  // namespace

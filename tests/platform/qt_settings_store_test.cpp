// The per-user settings store on disk: where it lives and how texts with blanks survive it.
#include "platform/qt_settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class QtSettingsStoreTest : public ::testing::Test {
  protected:
    // The temporary directory is constructed before the store because it is declared first;
    // pointing the native user-scope path at it here keeps every file the store writes inside that
    // directory for this test only.
    QtSettingsStoreTest() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }

    // The file the store is expected to use for the "KestrovinPC" application: a folder and a
    // .conf file of that name under the redirected path.
    QString file() const { return dir.filePath("KestrovinPC/KestrovinPC.conf"); }
    // Yields empty bytes when the file cannot be opened, for example before anything has been
    // saved.
    QByteArray fileText() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& text) const {
        // QFile does not create missing folders, so the folder is made before writing.
        QDir().mkpath(dir.filePath("KestrovinPC"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
    platform::QtSettingsStore store;
};

TEST_F(QtSettingsStoreTest, LeadingBlankSurvivesARoundTrip) {
    store.save("KestrovinPC", "Comms", "CommPort", " 1");
    EXPECT_EQ(store.get("KestrovinPC", "Comms", "CommPort", "x"), " 1");
    // The leading blank survives because the value is written in quotes, on the line right under
    // its group header.
    EXPECT_TRUE(fileText().contains("[Comms]\nCommPort=\" 1\"\n")) << fileText().toStdString();
}

TEST_F(QtSettingsStoreTest, ReadsAHandWrittenFile) {
    writeFile("[Comms]\nCommPort=\" 1\"\n\n[Ports]\nCOM1=/tmp/run.x/ttySIM\n\n[NoShows]\nfrmExit=True\n");
    EXPECT_EQ(store.get("KestrovinPC", "Comms", "CommPort", ""), " 1");
    EXPECT_EQ(store.get("KestrovinPC", "Ports", "COM1", ""), "/tmp/run.x/ttySIM");
    EXPECT_EQ(store.get("KestrovinPC", "NoShows", "frmExit", ""), "True");
    EXPECT_TRUE(store.has("KestrovinPC", "Ports", "COM1"));
    EXPECT_FALSE(store.has("KestrovinPC", "Ports", "COM2"));
    // A key that is absent gives back the caller's default.
    EXPECT_EQ(store.get("KestrovinPC", "Ports", "COM2", "none"), "none");
}

TEST_F(QtSettingsStoreTest, UnquotedBlankIsLostAndCommaKeepsTheText) {
    writeFile("[Comms]\nCommPort= 1\nNote=a,b\n");
    // Without quotes the leading blank is trimmed on reading, so " 1" comes back as "1".
    EXPECT_EQ(store.get("KestrovinPC", "Comms", "CommPort", ""), "1");
    // The comma does not split the value into a list; the whole text comes back unchanged.
    EXPECT_EQ(store.get("KestrovinPC", "Comms", "Note", ""), "a,b");
}

}  // namespace

// Real message boxes and modal windows, answered by clicking their buttons from a timer.
#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>

#include "box_lines.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "window_place.h"

namespace {

using platform::QtDialogs;

// Once the next box is up, runs `act` on it.
void whenShown(const std::function<void(QMessageBox&)>& act) {
    QTimer::singleShot(10, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return whenShown(act);
        act(*box);
    });
}

// Once the next box is up, presses `button` on it (NoButton: Esc).
void pressWhenShown(QMessageBox::StandardButton button) {
    whenShown([button](QMessageBox& box) {
        if (button == QMessageBox::NoButton)
            box.reject();
        else
            box.button(button)->click();
    });
}

TEST(QtDialogs, StylesGiveTheirIconsAndButtons) {
    using B = QMessageBox;
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton, escapeButton;
        bool onTop;
    };
    const Case cases[] = {
        {0, B::NoIcon, B::Ok, B::Ok, B::Ok, false},
        {33, B::Question, B::Ok | B::Cancel, B::Ok, B::Cancel, false},
        {48, B::Warning, B::Ok, B::Ok, B::Ok, false},
        {49, B::Warning, B::Ok | B::Cancel, B::Ok, B::Cancel, false},
        {64, B::Information, B::Ok, B::Ok, B::Ok, false},
        {65, B::Information, B::Ok | B::Cancel, B::Ok, B::Cancel, false},
        {68, B::Information, B::Yes | B::No, B::Yes, B::No, false},
        {4144, B::Warning, B::Ok, B::Ok, B::Ok, true},
    };
    for (const auto& c : cases) {
        QMessageBox box;
        platform::setUpMessageBox(box, "text", c.style, "Kestrovin PC");
        EXPECT_EQ(box.icon(), c.icon) << c.style;
        EXPECT_EQ(box.standardButtons(), c.buttons) << c.style;
        EXPECT_EQ(box.standardButton(box.defaultButton()), c.defaultButton) << c.style;
        EXPECT_EQ(box.standardButton(box.escapeButton()), c.escapeButton) << c.style;
        EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.style;
        EXPECT_EQ(box.windowTitle(), "Kestrovin PC");
    }
}

TEST(QtDialogs, TextShowsLineBreaksAndNoMarkup) {
    QMessageBox box;
    platform::setUpMessageBox(box, "One\r\nTwo\rThree <EOP>", 0, "t");
    EXPECT_EQ(box.text(), "One\nTwo\nThree <EOP>");
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
}

// A modem's reply is bytes: each shows as one character, also where the bytes would read as UTF-8.
TEST(QtDialogs, BytesShowOneCharacterEach) {
    const std::string reply("Reply \xC3\xA9\x85\xB0\xFF", 11);
    QMessageBox box;
    platform::setUpMessageBox(box, reply, 0, "t");
    EXPECT_EQ(box.text(), QString::fromLatin1(reply.data(), 11));
}

TEST(QtDialogs, TextWithPathPutsThePathOnALineOfItsOwn) {
    struct Case {
        const char* before;
        const char* path;
        const char* after;
        const char* text;
    };
    const Case cases[] = {
        {"Unable to open the file", "/data/run-1.2/send.bin", "Nothing has been sent.",
         "Unable to open the file\r\n/data/run-1.2/send.bin\r\nNothing has been sent."},
        {"Download aborted. 0 of 3 bytes were saved in", "/data/my logs/a.log", "",
         "Download aborted. 0 of 3 bytes were saved in\r\n/data/my logs/a.log"},
        {"The file", "/data/données/測量.log", "is receiving the capture.",
         "The file\r\n/data/données/測量.log\r\nis receiving the capture."},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::TextWithPath(c.before, c.path, c.after).utf8(), c.text);
}

// A real box naming `path`, as it is shown.
struct ShownBox {
    std::string text;
    bool noLineBroken = false;
    int width = 0;
    int widest = 0;  // the widest it may be and stand whole on the screen, as Qt shows it
    QFont font;
    int textWidth = 0;  // the width its label lays the text out in
};

ShownBox ShowBoxNaming(const std::string& path) {
    // The main window stands behind every box: a box not yet framed takes its frame to be that window's.
    QWidget mainWindow;
    mainWindow.show();
    QApplication::processEvents();
    const platform::ShownText text =
        platform::TextWithPath("Unable to create the capture file", path, "The capture stays off.");
    ShownBox shown;
    whenShown([&](QMessageBox& box) {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = {box.text().toStdString(),
                 testing_support::NoLineBroken(box),
                 box.width(),
                 std::min(platform::WidestOnScreen(box),
                          platform::WidestBoxQtShows(testing_support::FreeAreaOfScreen().width())),
                 label->font(),
                 label->contentsRect().width()};
        box.accept();
    });
    QtDialogs().messageBox(text, platform::vbExclamation, "Capture File");
    return shown;
}

// A real box naming `path`: whether its path line shows as `shown`, without a line broken.
void ExpectPathShownWhole(const std::string& path, const std::string& shown) {
    SCOPED_TRACE(path);
    const ShownBox box = ShowBoxNaming(path);
    EXPECT_EQ(box.text, "Unable to create the capture file\n" + shown + "\nThe capture stays off.");
    EXPECT_TRUE(box.noLineBroken);
}

// Qt breaks a long line after a hyphen or a slash: a line that is a path stays whole, with a blank in it too,
// and so does a relative path, as the file dialog gives it in a folder whose name is not UTF-8.
// A path shows as the file system names it, whatever its letters (UTF-8 read byte by byte would show other
// letters, and control characters that break the line); a byte that is not UTF-8 shows as U+FFFD, and the
// line is still the path.
TEST(QtDialogs, APathInABoxIsShownAsNamedAndNeverBroken) {
    for (const char* path : {
             "/home/field-engineer/survey.2024-05/station-12.north/datalogger-download.2024-05-17.log",
             "/home/field engineer/survey 2024-05/station 12 north/datalogger download 17.log",
             "/home/field engineer/surveys/données/station 12 nord/journal du 17 mai.log",
             "/home/field engineer/måling/Ålesund 2024/stasjon 12 nord/logg 17. mai.log",
             "/home/field engineer/Überwachung/Hafenstraße 12/Messung vom 17. Mai.log",
             "/home/field engineer/surveys/測量/第12観測点 北側/記録 2024年5月17日 データロガー.log",
             "./name",
             "./survey-2024-05-17.station-12-north.datalogger-download.north-basin-mooring-3.log",
             "../survey.2024-05/station-12.north/datalogger-download.2024-05-17.north-basin.log",
         })
        ExpectPathShownWhole(path, path);
    ExpectPathShownWhole(
        "./donn\xE9"
        "es-2024-05-17.station-12-north.datalogger-download.north-basin-mooring.log",
        "./donn\uFFFDes-2024-05-17.station-12-north.datalogger-download.north-basin-mooring.log");
}

// A path wider than the screen: the box stays on the screen and breaks the path only after a "/", each line
// as long as the box allows, and nowhere else (Qt would break it after a hyphen).
TEST(QtDialogs, APathWiderThanTheScreenBreaksOnlyAfterASlash) {
    const std::string deep = testing_support::DeepPath(260);
    std::string shortParts = "./field-engineer";
    for (int day = 1; shortParts.size() < 260; ++day) shortParts += "/day-" + std::to_string(day);
    for (const std::string& path : {deep, "./" + deep.substr(1), shortParts}) {
        SCOPED_TRACE(path);
        const ShownBox box = ShowBoxNaming(path);
        EXPECT_LE(box.width, box.widest);
        EXPECT_TRUE(box.noLineBroken);
        const QStringList lines = QString::fromStdString(box.text).split(QLatin1Char('\n'));
        ASSERT_GT(lines.size(), 3);
        EXPECT_EQ(lines.front(), "Unable to create the capture file");
        EXPECT_EQ(lines.back(), "The capture stays off.");
        const QStringList pathLines = lines.mid(1, lines.size() - 2);
        EXPECT_EQ(pathLines.join(QString()).toStdString(), path);
        const QFontMetricsF metrics(box.font);
        const int room = box.textWidth + (box.widest - box.width);  // the text's width in the widest box
        for (qsizetype i = 0; i + 1 < pathLines.size(); ++i) {
            EXPECT_TRUE(pathLines[i].endsWith(QLatin1Char('/'))) << pathLines[i].toStdString();
            const QString nextPart = pathLines[i + 1].section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
            EXPECT_GT(platform::LineWidth(metrics, pathLines[i] + nextPart), room)
                << "room left after " << pathLines[i].toStdString();
        }
    }
}

// A path as wide as the widest box holds stays whole on its line; a letter more and it breaks at its last
// "/".
TEST(QtDialogs, APathTheWidestBoxJustHoldsStaysWhole) {
    const ShownBox widest = ShowBoxNaming(testing_support::DeepPath(260));
    const int room = widest.textWidth + (widest.widest - widest.width);
    const QFontMetricsF metrics(widest.font);
    const std::string folder = "/home/field-engineer/";
    std::string file = "station.log";
    while (platform::LineWidth(metrics, QString::fromStdString(folder + "r" + file)) <= room)
        file.insert(file.begin(), 'r');
    ExpectPathShownWhole(folder + file, folder + file);
    const ShownBox broken = ShowBoxNaming(folder + "r" + file);
    EXPECT_EQ(broken.text,
              "Unable to create the capture file\n" + folder + "\nr" + file + "\nThe capture stays off.");
    EXPECT_TRUE(broken.noLineBroken);
    EXPECT_LE(broken.width, broken.widest);
}

// Qt shows a box as wide as a small screen, and on a larger one never wider than 1000 pixels, breaking a
// wider text anywhere: a path is broken after a "/" within that width. On this screen, as on a real one.
TEST(QtDialogs, TheWidestBoxQtShowsIsKnown) {
    const struct {
        int screen, widest;
    } cases[] = {{800, 800}, {1024, 1024}, {1280, 800}, {1440, 960}, {1920, 1000}, {2560, 1000}};
    for (const auto& c : cases) EXPECT_EQ(platform::WidestBoxQtShows(c.screen), c.widest) << c.screen;

    QMessageBox box;
    box.setText(QString(400, QLatin1Char('x')));
    box.show();
    EXPECT_EQ(box.width(), platform::WidestBoxQtShows(testing_support::FreeAreaOfScreen().width()));
}

// Qt's line breaking counts the overhang of a line's last glyph, which reaches past its advance for many
// letters and signs: the path still fits its box.
TEST(QtDialogs, APathEndingInAGlyphThatOverhangsIsNeverBroken) {
    for (const char* path : {
             "/home/field-engineer/survey-2024/station-12-north/export.pdf",
             "/home/field-engineer/survey-2024/station-12-north/modem.conf",
             "/home/field-engineer/survey-2024/station-12-north/chart.tif",
             "/home/field-engineer/survey-2024/station-12-north/LOG_T",
             "/home/field-engineer/survey-2024/station-12-north/LEVEL_V",
             "/home/field-engineer/survey-2024/station-12-north/SURVEY",
             "/home/field-engineer/survey-2024/station-12-north/backup_",
             "/home/field-engineer/survey-2024/station-12-north/",
             "/home/field-engineer/survey-2024/station-12-north\\",
         })
        ExpectPathShownWhole(path, path);
}

// A file system allows in a name every character that Qt lays out as a line break: each shows as a sign.
TEST(QtDialogs, ALineEndInANameShowsAsACharacter) {
    ExpectPathShownWhole("/data/north\r\nbasin/log\rfile\n.log",
                         "/data/north\u240D\u240Abasin/log\u240Dfile\u240A.log");
    ExpectPathShownWhole("/data/north\u2028basin/log\u2029file.log",
                         "/data/north\u2424basin/log\u00B6file.log");
    ExpectPathShownWhole("./north\u2028basin.log", "./north\u2424basin.log");
}

// Without a path, a box keeps the size Qt gives it, long lines wrapped as Qt wraps them; a line that only
// looks like a path (a modem's reply) is text too.
TEST(QtDialogs, ABoxWithoutAPathKeepsItsSize) {
    for (const char* text : {
             "The size of this file is 20000 bytes. Handshaking is required to send a file of this size. "
             "Select PC Communications under Configuration in the dropdown menu and select the proper form "
             "of "
             "handshaking.",
             "Remote "
             "reply:\r\n/S7-out-of-range/time-out-register-value-outside-the-range-it-may-hold/the-wait-"
             "uses-the-nearest-end/",
             "Remote "
             "reply:\r\n./S7-out-of-range/time-out-register-value-outside-the-range-it-may-hold/the-wait-"
             "uses-the-nearest-end/",
         }) {
        SCOPED_TRACE(text);
        QMessageBox ours;
        platform::setUpMessageBox(ours, text, platform::vbExclamation, "Error");
        QMessageBox qts(QMessageBox::Warning, "Error", QString(), QMessageBox::Ok);
        qts.setTextFormat(Qt::PlainText);
        qts.setText(platform::withLineBreaks(QString::fromStdString(text)));
        ours.show();
        qts.show();
        EXPECT_EQ(ours.size(), qts.size());
        EXPECT_FALSE(testing_support::NoLineBroken(ours));
    }
}

// Without the label and the grid Qt 6 gives its boxes there is nothing to widen: the box shows its text as
// Qt lays it out.
TEST(QtDialogs, ABoxQtLaysOutOtherwiseIsLeftAsItIs) {
    const platform::ShownText text = platform::TextWithPath("The file", "./a-path");
    QMessageBox renamedLabel;
    renamedLabel.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->setObjectName("label");
    platform::setBoxText(renamedLabel, text);
    QMessageBox noGrid;
    delete noGrid.layout();
    noGrid.setLayout(new QVBoxLayout);
    platform::setBoxText(noGrid, text);
    for (const QMessageBox* box : {&renamedLabel, &noGrid}) EXPECT_EQ(box->text(), "The file\n./a-path");
}

TEST(QtDialogs, BoxReturnsThePressedButton) {
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int result;
    };
    const Case cases[] = {
        {0, QMessageBox::Ok, platform::vbOK},    {33, QMessageBox::Cancel, platform::vbCancel},
        {49, QMessageBox::Ok, platform::vbOK},   {68, QMessageBox::Yes, platform::vbYes},
        {68, QMessageBox::No, platform::vbNo},   {65, QMessageBox::NoButton, platform::vbCancel},
        {4144, QMessageBox::Ok, platform::vbOK},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        pressWhenShown(c.press);
        EXPECT_EQ(dialogs.messageBox("Question?", c.style, "Kestrovin PC"), c.result) << c.style;
    }
}

TEST(QtDialogs, ClosedWithoutAButtonGivesTheEscapeAnswer) {
    EXPECT_EQ(platform::boxResult(QMessageBox::NoButton, 0), platform::vbOK);
    EXPECT_EQ(platform::boxResult(QMessageBox::NoButton, 49), platform::vbCancel);
    EXPECT_EQ(platform::boxResult(QMessageBox::NoButton, 68), platform::vbNo);
}

TEST(QtDialogs, ModalWindowRunsUntilHiddenOrUnloaded) {
    QtDialogs dialogs;
    platform::setDialogs(&dialogs);
    for (const bool unload : {false, true}) {
        platform::Form form("frmTest");
        form.load();
        QTimer::singleShot(20, &form, [&] {
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(form.isModal());
            if (unload)
                form.Unload();
            else
                form.Hide();
        });
        form.ShowModal();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.isLoaded(), !unload);
    }
    platform::setDialogs(nullptr);
}

}  // namespace

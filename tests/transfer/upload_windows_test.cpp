// The two windows of the file upload as they are designed: captions, every text, and the fonts they
// show in; neither has a Close box, and the waiting window has no button at all. "Sending File" stands
// centred and whole on the screen whatever the length of its path, and so does the download-time window,
// shown again where the user left it.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPoint>
#include <QProgressBar>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "platform/shown_text.h"
#include "platform_fixture.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_upload.h"
#include "transfer/frm_upload_abort.h"
#include "window_place.h"

namespace {

class UploadWindows : public testing_support::PlatformFixture {};

struct Font {
    double points;
    bool bold;
};

struct Design {
    const char* control;
    std::function<QWidget*()> find;
    const char* text;
    std::optional<Font> font;  // nothing where the design leaves it open
};

std::string TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().toStdString();
    return widget->windowTitle().toStdString();
}

constexpr Font kSendingFont{8.25, true};
constexpr Font kWaitingFont{9.75, false};

TEST_F(UploadWindows, ShowTheirDesignedTextsInTheirFonts) {
    const Design rows[] = {
        {"frmUpload", [] { return &frmUpload(); }, "Sending File", kSendingFont},
        {"Label4", [] { return frmUpload().Label4; }, "File Name", kSendingFont},
        {"lblFile", [] { return frmUpload().lblFile; }, "", kSendingFont},
        {"Label1", [] { return frmUpload().Label1; }, "Size of File:", kSendingFont},
        {"lblSize", [] { return frmUpload().lblSize; }, "", kSendingFont},
        {"Label3", [] { return frmUpload().Label3; }, "Bytes", kSendingFont},
        {"Label7", [] { return frmUpload().Label7; }, "File Transfer to Modem", kSendingFont},
        {"Label2(0)", [] { return frmUpload().Label2[0]; }, "0 %", kSendingFont},
        {"Label2(1)", [] { return frmUpload().Label2[1]; }, "100 %", kSendingFont},
        {"Label6", [] { return frmUpload().Label6; }, "Modem Transmission", kSendingFont},
        {"Label2(2)", [] { return frmUpload().Label2[2]; }, "0 %", kSendingFont},
        {"Label2(3)", [] { return frmUpload().Label2[3]; }, "100 %", kSendingFont},
        {"cmdHalt", [] { return frmUpload().cmdHalt; }, "Halt Transfer", kSendingFont},
        {"frmUploadAbort", [] { return &frmUploadAbort(); }, "Kestrovin PC", std::nullopt},
        {"frmUploadAbort.Label1", [] { return frmUploadAbort().Label1; }, "Upload Aborted", kWaitingFont},
        {"frmUploadAbort.Label2", [] { return frmUploadAbort().Label2; },
         "Waiting For End Of Transmission....", kWaitingFont},
    };
    for (const Design& row : rows) {
        SCOPED_TRACE(row.control);
        const QWidget* widget = row.find();
        EXPECT_EQ(TextOf(widget), row.text);
        if (!row.font) continue;
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), row.font->points);
        EXPECT_EQ(widget->font().bold(), row.font->bold);
    }
}

TEST_F(UploadWindows, ValueBoxesBarsAndCloseBoxes) {
    FrmUpload& sending = frmUpload();
    for (const platform::Label* box : {sending.lblFile, sending.lblSize}) {
        EXPECT_TRUE(box->bordered());
        EXPECT_EQ(box->alignment(), Qt::AlignCenter);
    }
    for (const QProgressBar* bar : {sending.ProgressBar1, sending.ProgressBar2}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
    }
    EXPECT_FALSE(sending.closeBoxEnabled());
    FrmUploadAbort& waiting = frmUploadAbort();
    EXPECT_FALSE(waiting.closeBoxEnabled());
    EXPECT_TRUE(waiting.findChildren<QAbstractButton*>().isEmpty());
}

bool OnScreen(const QWidget& widget) {
    return testing_support::FreeAreaOfScreen().contains(
        QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

// A 175-character path is wider than the screen (1,280 pixels or less): the window breaks it, and only it.
TEST_F(UploadWindows, SendingFileStandsCentredAndWholeOnTheScreenWithAShortAndALongPath) {
    struct Case {
        size_t length;
        bool setWhileShown;  // the path given after the window is placed
    };
    for (const Case& c : {Case{40, false}, Case{175, false}, Case{175, true}, Case{40, true}}) {
        SCOPED_TRACE(std::to_string(c.length) + (c.setWhileShown ? " set while shown" : " set before"));
        const std::string path = testing_support::DeepPath(c.length);
        FrmUpload& sending = frmUpload();
        const bool wider =
            QFontMetrics(sending.lblFile->font()).horizontalAdvance(QString::fromStdString(path)) >
            testing_support::FreeAreaOfScreen().width();
        ASSERT_EQ(wider, c.length == 175);
        if (c.setWhileShown) sending.Show();
        sending.lblFile->setCaption(platform::ShownText::Name(path));
        sending.Show();
        QApplication::processEvents();

        const QStringList lines = sending.lblFile->text().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.join(QString()).toStdString(), path);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/')));
        EXPECT_EQ(lines.size() > 1, wider);
        EXPECT_TRUE(testing_support::FreeAreaOfScreen().contains(sending.frameGeometry()));
        testing_support::ExpectCentredOnScreen(sending);
        for (const QWidget* percent : {sending.Label2[1], sending.Label2[3], sending.lblFile})
            EXPECT_TRUE(OnScreen(*percent)) << percent->objectName().toStdString();
        UnloadFrmUpload();
    }
}

// Opened again for another datalogger, at another size, without having been unloaded: centred at its size
// then while the user leaves it in the middle, else around its own centre where the user moved it.
TEST_F(UploadWindows, DownloadTimeOpensAgainWhereTheUserLeftIt) {
    const QPoint aside = testing_support::FreeAreaOfScreen().topLeft() + QPoint(250, 60);
    for (const bool moved : {false, true}) {
        std::optional<QPoint> centre;
        for (const char* stored : {"There are  5 Bytes Stored", "There are  720896 Bytes Stored",
                                   "There are  720896 Bytes Stored in a datalogger of a larger kind", "x"}) {
            SCOPED_TRACE(std::string(moved ? "moved aside: " : "left in the middle: ") + stored);
            FrmDLTime& time = frmDLTime();
            time.Label5->setCaption(stored);
            time.Show();
            QApplication::processEvents();
            if (!centre)
                testing_support::ExpectCentredOnScreen(time);
            else
                EXPECT_LE((time.frameGeometry().center() - *centre).manhattanLength(), 2);
            if (moved) {
                testing_support::MoveAsTheUser(time, aside);
                centre = time.frameGeometry().center();
            }
            time.Hide();
        }
        ASSERT_TRUE(frmDLTime().Unload());
    }
}

}  // namespace

// The two windows of the file upload as they are designed: captions, every text, and the fonts they
// show in; neither has a Close box, and the waiting window has no button at all.
#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <functional>
#include <optional>
#include <string>

#include "platform_fixture.h"
#include "transfer/frm_upload.h"
#include "transfer/frm_upload_abort.h"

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

}  // namespace

// Real message boxes and modal windows, answered by clicking their buttons from a timer.
#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "platform/form.h"

namespace {

using platform::QtDialogs;

// Once the next box is up, presses `button` on it (NoButton: Esc).
void pressWhenShown(QMessageBox::StandardButton button) {
    QTimer::singleShot(10, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return pressWhenShown(button);
        if (button == QMessageBox::NoButton)
            box->reject();
        else
            box->button(button)->click();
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

// The About window closes by the keys of a dialog as by its OK: Return and Enter press OK, Esc closes it.
#include "shell/frm_aboutx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "platform_fixture.h"

namespace {

class AboutWindow : public testing_support::PlatformFixture {};

TEST_F(AboutWindow, ReturnEnterAndEscCloseIt) {
    const std::pair<const char*, Qt::Key> keys[] = {
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Esc", Qt::Key_Escape}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        FrmAboutx& w = frmAboutx();
        w.Show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w.focusWidget() ? w.focusWidget() : &w, &press);
        EXPECT_FALSE(frmAboutxLoaded());
    }
}

TEST_F(AboutWindow, OtherKeysLeaveItOpen) {
    FrmAboutx& w = frmAboutx();
    w.Show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w.focusWidget() ? w.focusWidget() : &w, &press);
    EXPECT_TRUE(frmAboutxLoaded());
    EXPECT_TRUE(w.isVisible());
}

}  // namespace

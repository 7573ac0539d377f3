// A window is owned by the program's main window whenever it is shown, also modally and through changes of
// its Close box, and stays as wide as its caption needs while its contents and caption change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "modal_session.h"
#include "platform/form.h"
#include "platform/qt_dialogs.h"

namespace {

QWindow* OwnerOf(const QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
}

std::unique_ptr<platform::Form> ShownMainWindow() {
    auto main = std::make_unique<platform::Form>("frmMain");
    main->becomeMainWindow();
    main->load();
    main->Show();
    return main;
}

TEST(FormOwner, ModalWindowStaysOwnedAndModalThroughItsCloseBox) {
    platform::QtDialogs qt;
    platform::setDialogs(&qt);
    const auto main = ShownMainWindow();
    platform::Form form("frmTest");
    platform::UseFixedDialogLook(form, "Test");
    form.load();
    bool ownedAtFirst = false, ownedWithoutBox = false, ownedWithBox = false;
    testing_support::ModalSession session(
        "frmTest", {{"owned", [&] { ownedAtFirst = OwnerOf(form) == main->windowHandle(); }},
                    {"Close box off",
                     [&] {
                         platform::DisableCloseButton(form, true);
                         ownedWithoutBox = OwnerOf(form) == main->windowHandle();
                     }},
                    {"Close box back",
                     [&] {
                         platform::DisableCloseButton(form, false);
                         ownedWithBox = OwnerOf(form) == main->windowHandle();
                     }},
                    {"Close box", [&] { form.close(); }}});

    form.ShowModal();

    EXPECT_EQ(session.lapses(), std::vector<std::string>{});
    EXPECT_TRUE(ownedAtFirst);
    EXPECT_TRUE(ownedWithoutBox);
    EXPECT_TRUE(ownedWithBox);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(OwnerOf(*main), nullptr);
    platform::setDialogs(nullptr);
}

TEST(FormOwner, WindowTakesTheMainWindowThatIsThereWhenItIsShown) {
    platform::Form form("frmTest");
    form.load();
    form.Show();
    EXPECT_EQ(OwnerOf(form), nullptr) << "before there is a main window";

    auto main = ShownMainWindow();
    form.hide();
    form.Show();
    EXPECT_EQ(OwnerOf(form), main->windowHandle());

    main.reset();
    form.hide();
    form.Show();
    EXPECT_EQ(OwnerOf(form), nullptr) << "after the main window has gone";
}

// The widths a window is resized to.
class ResizeWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            widths.push_back(static_cast<QResizeEvent*>(event)->size().width());
        return QObject::eventFilter(watched, event);
    }
    std::vector<int> widths;
};

// A window laid out at a fixed size, with a caption far wider than its contents.
class CaptionedForm : public ::testing::Test {
  protected:
    CaptionedForm() : form("frmTest") {
        form.setWindowTitle(QStringLiteral("A caption far wider than the window's only label"));
        label = new QLabel(QStringLiteral("x"));
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(label);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        form.load();
        form.Show();
        QApplication::processEvents();
    }

    platform::Form form;
    QLabel* label = nullptr;
};

TEST_F(CaptionedForm, StaysAsWideAsItsCaptionWhereItStandsWhenItsContentsChange) {
    ASSERT_GE(form.width(), platform::CaptionWidth(form));
    const int left = form.x();

    label->setText(QStringLiteral("xx"));
    QApplication::processEvents();

    EXPECT_GE(form.width(), platform::CaptionWidth(form));
    EXPECT_EQ(form.x(), left);
}

// Each resize of a shown window asks the window manager for its place as last reported, which just after the
// window was shown may still be the screen's corner: a layout pass that changes nothing resizes nothing.
TEST_F(CaptionedForm, KeepsItsSizeThroughItsLayoutsLaterPasses) {
    ResizeWatch resizes;
    form.installEventFilter(&resizes);
    for (int pass = 0; pass < 3; ++pass) {
        form.layout()->invalidate();
        QApplication::processEvents();
    }
    EXPECT_EQ(resizes.widths, std::vector<int>{});
    EXPECT_GE(form.width(), platform::CaptionWidth(form));
}

TEST_F(CaptionedForm, WidensForALongerCaptionWhileShown) {
    form.setWindowTitle(form.windowTitle() + QStringLiteral(", and longer still after it was shown"));
    QApplication::processEvents();

    EXPECT_GE(form.width(), platform::CaptionWidth(form));
}

}  // namespace

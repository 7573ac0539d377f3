// The drop-down whose entries carry codes, and the text field whose validate event can keep the focus and
// stop the click that tried to take it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/controls.h"

namespace {

using platform::CodeList;
using platform::ValidatedText;

TEST(CodeList, FillingSelectsNothingAndRunsNoHandler) {
    CodeList list;
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.addEntry("7.00", 7000);
    list.addEntry("7.25", 7250);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.selectedCode(), std::nullopt);
    EXPECT_EQ(list.selectedText(), "");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.entryCount(), 2);
    EXPECT_EQ(list.entry(1), "7.25");
    EXPECT_EQ(list.entryCode(1), 7250);
}

TEST(CodeList, SelectingByCodeOrIndexRunsTheHandlerEachTime) {
    CodeList list;
    std::vector<std::optional<int>> seen;
    list.onClick = [&] { seen.push_back(list.selectedCode()); };
    for (int code : {4, 5, 6}) list.addEntry(std::to_string(code), code);
    EXPECT_TRUE(list.selectCode(5));
    EXPECT_TRUE(list.selectCode(5));  // the entry already shown: still a click
    EXPECT_FALSE(list.selectCode(9));
    list.setListIndex(0);
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{5, 5, 4}));
    EXPECT_EQ(list.selectedText(), "4");

    // Emptied, it holds no selection; refilled, it still selects nothing by itself.
    list.clearEntries();
    list.addEntry("A", 0);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(CodeList, TheUsersChoiceRunsTheHandlerAlsoForTheSameEntry) {
    CodeList list;
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.addEntry("Quenvar", 81);
    list.setListIndex(0);
    emit list.activated(0);
    EXPECT_EQ(clicks, 2);
}

// A window with the field and a button, shown and active, the field holding the focus.
class Validate : public ::testing::Test {
  protected:
    Validate() {
        auto* layout = new QVBoxLayout(&window);
        field = new ValidatedText(&window);
        button = new QPushButton("Go", &window);
        layout->addWidget(field);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        field->onValidate = [this] {
            ++validations;
            return cancel;
        };
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        field->setFocus(Qt::OtherFocusReason);
    }

    // What a mouse click on the button does: the focus moves to it first, then the press and release.
    void clickButton() {
        button->setFocus(Qt::MouseFocusReason);
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
    }

    QWidget window;
    ValidatedText* field = nullptr;
    QPushButton* button = nullptr;
    bool cancel = false;
    int validations = 0;
    int buttonClicks = 0;
};

TEST_F(Validate, LeavingRunsTheValidateEventBeforeTheClick) {
    ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
    std::vector<std::string> order;
    field->onValidate = [&] {
        order.push_back("validate");
        return false;
    };
    QObject::connect(button, &QPushButton::clicked, [&] { order.push_back("click"); });
    clickButton();
    EXPECT_EQ(order, (std::vector<std::string>{"validate", "click"}));
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(Validate, CancelKeepsTheFocusAndTheClickDoesNotAct) {
    cancel = true;
    clickButton();
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));

    // Once the value is accepted, the next click goes through.
    cancel = false;
    clickButton();
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(Validate, TabValidatesToo) {
    cancel = true;
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);
    EXPECT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
    // A click elsewhere afterwards is not swallowed: only the click that tried to leave is.
    button->click();
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(Validate, TextIsKeptAsBytes) {
    field->setText(".0");
    EXPECT_EQ(field->text(), ".0");
    EXPECT_EQ(field->count(), 0);
}

}  // namespace

// Where a window stands: one centred on the screen is in the middle of the screen's free area, frame and all,
// each time it is shown and whenever its contents change its fixed size while it is shown; one larger than
// that area keeps its title bar on it; one the user can resize, or one its own code places, stays where it
// is. A label that shows a path breaks it only after a "/", and only where its window would not fit on the
// screen otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QStringList>
#include <QVBoxLayout>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "window_place.h"

namespace {

using testing_support::DeepPath;
using testing_support::ExpectCentredOnScreen;
using testing_support::FreeAreaOfScreen;

// A window with a line of text, laid out at the size its contents need, as the program's windows are.
class PlacedForm : public ::testing::Test {
  protected:
    explicit PlacedForm(bool fixedSize = true) : form("frmTest") {
        form.setWindowTitle(QStringLiteral("Test"));
        auto* column = new QVBoxLayout(&form);
        line = new platform::Label(QStringLiteral("A line"));
        column->addWidget(line);
        if (fixedSize) column->setSizeConstraint(QLayout::SetFixedSize);
        form.load();
    }

    void show() {
        form.Show();
        QApplication::processEvents();
    }

    platform::Form form;
    platform::Label* line = nullptr;
};

TEST_F(PlacedForm, IsCentredEachTimeItIsShownAtItsSizeThen) {
    show();
    ExpectCentredOnScreen(form);
    for (const char* text :
         {"A line far longer than the first one, so the window is wider",
          "A line far longer than the first one, so the window is wider", "x", "Two\nlines"}) {
        SCOPED_TRACE(text);
        form.move(FreeAreaOfScreen().topLeft());  // where the user left it
        form.hide();
        line->setText(QString::fromLatin1(text));
        show();
        ExpectCentredOnScreen(form);
    }
}

TEST_F(PlacedForm, IsCentredAgainWhenItsContentsChangeItsSizeWhileShown) {
    show();
    const int width = form.width();
    line->setText(QStringLiteral("A line far longer than the first one, so the window is wider"));
    QApplication::processEvents();
    ASSERT_GT(form.width(), width);
    ExpectCentredOnScreen(form);
}

// Moved by the user, it stays there while its size stays, and when it is restored from its minimised state.
TEST_F(PlacedForm, StaysWhereTheUserPutItWhileItsSizeStays) {
    show();
    const QPoint put = FreeAreaOfScreen().topLeft() + QPoint(20, 10);
    form.move(put);
    form.layout()->invalidate();
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), put);
    form.showMinimized();
    QApplication::processEvents();
    form.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), put);
}

// Left in the middle, it is centred anew at each change: growing around its centre, halving odd widths would
// move it a pixel off each time.
TEST_F(PlacedForm, LeftInTheMiddleStaysCentredThroughSmallChanges) {
    show();
    const int width = form.width() + 100;
    for (int added = 0; added < 6; ++added) {
        SCOPED_TRACE(added);
        line->setMinimumWidth(width + added);
        QApplication::processEvents();
        ExpectCentredOnScreen(form);
    }
}

// Moved by the user, it grows around its own centre instead of jumping back to the middle of the screen, and
// stays on the screen when it grows at its edge.
TEST_F(PlacedForm, MovedByTheUserKeepsItsOwnCentreWhenItsContentsChangeItsSize) {
    show();
    const QRect area = FreeAreaOfScreen();
    form.move(area.topLeft() + QPoint(150, 60));
    QApplication::processEvents();
    const QPoint centre = form.frameGeometry().center();
    const int width = form.width();
    line->setText(QStringLiteral("A line far longer than the first one, so the window is wider"));
    QApplication::processEvents();
    ASSERT_GT(form.width(), width);
    EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 2);

    form.move(area.topLeft());
    QApplication::processEvents();
    line->setText(QStringLiteral("A line longer still than the long one, so the window is wider again"));
    QApplication::processEvents();
    EXPECT_EQ(form.frameGeometry().topLeft(), area.topLeft());
}

TEST_F(PlacedForm, LargerThanTheScreenKeepsItsTitleBarAndLeftEdgeOnIt) {
    const QRect area = FreeAreaOfScreen();
    const int lineHeight = line->fontMetrics().height();
    const QString wide(area.width() / line->fontMetrics().horizontalAdvance(QLatin1Char('W')) + 10, 'W');
    QStringList lines;
    for (int i = 0; i <= area.height() / lineHeight; ++i) lines << wide;
    line->setText(lines.join(QLatin1Char('\n')));
    show();
    ASSERT_GT(form.height(), area.height());
    ASSERT_GT(form.width(), area.width());
    EXPECT_EQ(form.frameGeometry().topLeft(), area.topLeft());
}

TEST_F(PlacedForm, PlacedByItsOwnCodeStaysThere) {
    form.setCentredOnScreen(false);
    line->setText(QStringLiteral("A line wider than the window's caption needs"));
    const QPoint placed = FreeAreaOfScreen().topLeft() + QPoint(40, 30);
    form.move(placed);
    show();
    EXPECT_EQ(form.pos(), placed);
    line->setText(QStringLiteral("A line far longer than the first one, so the window is wider"));
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), placed);
}

class ResizableForm : public PlacedForm {
  protected:
    ResizableForm() : PlacedForm(false) {}
};

TEST_F(ResizableForm, StaysWhereTheUserPutItWhenItsContentsChange) {
    show();
    ExpectCentredOnScreen(form);
    const QPoint put = FreeAreaOfScreen().topLeft() + QPoint(20, 10);
    form.move(put);
    form.resize(form.width() + 50, form.height() + 20);
    line->setText(QStringLiteral("A longer line"));
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), put);
}

// "Sending File" as the program lays it out: a path in a value box above bars of a fixed width.
struct PathWindow {
    PathWindow() : form("frmTest") {
        auto* column = new QVBoxLayout(&form);
        line = new platform::Label;
        line->setBordered(true);
        line->setShowsPath(true);
        column->addWidget(line);
        auto* bar = new QWidget;
        bar->setFixedWidth(320);
        column->addWidget(bar);
        column->setSizeConstraint(QLayout::SetFixedSize);
        form.load();
    }

    void show(const std::string& path) {
        line->setCaption(platform::ShownText::Name(path));
        form.Show();
        QApplication::processEvents();
    }

    // Once shown: the widest the label's text can be with the window whole on the screen.
    qreal room() const {
        const int frame = form.frameGeometry().width() - form.width();
        return FreeAreaOfScreen().width() - frame - (form.width() - line->contentsRect().width());
    }

    QStringList lines() const { return line->text().split(QLatin1Char('\n')); }

    platform::Form form;
    platform::Label* line = nullptr;
};

TEST(PathLabel, APathTheScreenCanHoldStaysOnOneLine) {
    const std::string path = "/home/field-engineer/survey 2024-05/station 12 north/download.log";
    PathWindow window;
    window.show(path);
    EXPECT_EQ(window.line->text().toStdString(), path);
    ExpectCentredOnScreen(window.form);
}

TEST(PathLabel, ALongerPathBreaksAfterASlashWhereTheWindowWouldLeaveTheScreen) {
    PathWindow window;
    const QFontMetricsF metrics(window.line->font());
    const std::string path = DeepPath(
        static_cast<size_t>(2 * FreeAreaOfScreen().width() / metrics.horizontalAdvance(QLatin1Char('e'))));
    for (const bool setWhileShown : {false, true}) {
        SCOPED_TRACE(setWhileShown ? "set while shown" : "set before showing");
        if (setWhileShown) window.show("/a.log");
        window.show(path);

        const QStringList lines = window.lines();
        ASSERT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join(QString()).toStdString(), path);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/')));
            // Broken no earlier than it must be: the next line's first folder would not fit on this one.
            const QString nextFolder = lines[i + 1].left(lines[i + 1].indexOf(QLatin1Char('/')) + 1);
            EXPECT_GT(platform::LineWidth(metrics, lines[i] + nextFolder), window.room());
        }
        EXPECT_TRUE(FreeAreaOfScreen().contains(window.form.frameGeometry()));
        ExpectCentredOnScreen(window.form);
        window.form.hide();
    }
}

// One letter too many for the room the screen leaves, in a window laid out for the first time: the path
// breaks at its last "/", and the window stays on the screen.
TEST(PathLabel, APathALetterTooWideBreaksAtItsLastSlash) {
    PathWindow measured;
    measured.show("/a.log");
    const QFontMetricsF metrics(measured.line->font());
    const std::string folder = "/home/field-engineer/";
    std::string file = "station.log";
    while (platform::LineWidth(metrics, QString::fromStdString(folder + file)) <= measured.room())
        file.insert(file.begin(), 'r');

    PathWindow fresh;
    fresh.show(folder + file);
    EXPECT_EQ(fresh.lines(), QStringList({QString::fromStdString(folder), QString::fromStdString(file)}));
    EXPECT_TRUE(FreeAreaOfScreen().contains(fresh.form.frameGeometry()));
    ExpectCentredOnScreen(fresh.form);
}

}  // namespace

// Where a window stands: one centred on the screen is in the middle of the screen's free area, frame and all,
// at its first showing after each loading (once its frame is known, unless the user has moved it first) and
// whenever its contents change its fixed size while it stands there; shown again without being unloaded, a
// window keeps its place, whoever placed it first; one larger than that area keeps its title bar on it; one
// the user can resize, or one its own code places, stays where it is. A label that shows a path breaks it
// only after a "/", and only where its window would not fit on the screen otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMargins>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "modal_session.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/qt_dialogs.h"
#include "window_place.h"

namespace {

using testing_support::DeepPath;
using testing_support::ExpectCentredOnScreen;
using testing_support::FreeAreaOfScreen;
using testing_support::MoveAsTheUser;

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

constexpr const char* kLonger = "A line far longer than the first one, so the window is wider";

TEST_F(PlacedForm, IsCentredAtEachLoadingAtItsSizeThen) {
    show();
    ExpectCentredOnScreen(form);
    for (const char* text : {kLonger, kLonger, "x", "Two\nlines"}) {
        SCOPED_TRACE(text);
        MoveAsTheUser(form, FreeAreaOfScreen().topLeft());
        ASSERT_TRUE(form.Unload());
        form.load();
        line->setText(QString::fromLatin1(text));
        show();
        ExpectCentredOnScreen(form);
    }
}

// Shown again without being unloaded, a window stands where it stood when it was hidden, whether the program
// centred it or the window system placed it at its first showing.
enum class Stands { Centred, AroundItsCentre, AtTheScreensLeftEdge };

struct ShownAgainCase {
    const char* name;
    std::optional<QPoint> movedTo;  // by the user, from the top left corner of the screen's free area
    const char* textWhileHidden;    // nullptr: its size stays
    Stands stands;
    bool centred = true;
};

void PrintTo(const ShownAgainCase& c, std::ostream* os) {
    *os << c.name << (c.centred ? " centred" : " placed by the system");
}

class ShownAgain : public PlacedForm, public ::testing::WithParamInterface<ShownAgainCase> {};

TEST_P(ShownAgain, KeepsItsPlace) {
    const ShownAgainCase& c = GetParam();
    form.setCentredOnScreen(c.centred);
    show();
    const QRect area = FreeAreaOfScreen();
    if (c.movedTo) MoveAsTheUser(form, area.topLeft() + *c.movedTo);
    const QRect left = form.frameGeometry();
    form.Hide();
    if (c.textWhileHidden) line->setText(QString::fromLatin1(c.textWhileHidden));
    show();
    const QRect now = form.frameGeometry();
    ASSERT_EQ(now.size() != left.size(), c.textWhileHidden != nullptr);
    switch (c.stands) {
        case Stands::Centred:
            ExpectCentredOnScreen(form);
            break;
        case Stands::AroundItsCentre:
            EXPECT_LE((now.center() - left.center()).manhattanLength(), 2);
            break;
        case Stands::AtTheScreensLeftEdge:
            EXPECT_EQ(now.topLeft(), QPoint(area.left(), left.top()));
            break;
    }
}

std::vector<ShownAgainCase> ShownAgainCases(bool centred) {
    std::vector<ShownAgainCase> cases = {
        {"MovedAside", QPoint(150, 60), nullptr, Stands::AroundItsCentre},
        {"MovedAsideThenWider", QPoint(150, 60), kLonger, Stands::AroundItsCentre},
        {"MovedToTheLeftEdgeThenWider", QPoint(0, 60), kLonger, Stands::AtTheScreensLeftEdge},
        {"LeftCentredThenWider", std::nullopt, kLonger, Stands::Centred},
        {"LeftCentredThenTaller", std::nullopt, "Two\nlines", Stands::Centred}};
    for (ShownAgainCase& c : cases) c.centred = centred;
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Centred, ShownAgain, ::testing::ValuesIn(ShownAgainCases(true)),
                         testing_support::CaseName());
INSTANTIATE_TEST_SUITE_P(PlacedByTheSystem, ShownAgain, ::testing::ValuesIn(ShownAgainCases(false)),
                         testing_support::CaseName());

// The same in Qt's own modal run: shown modally again after it was hidden, it stays where the user left it.
TEST_F(PlacedForm, ShownModallyAgainStaysWhereTheUserLeftIt) {
    platform::QtDialogs qt;
    platform::setDialogs(&qt);
    show();
    const QPoint put = FreeAreaOfScreen().topLeft() + QPoint(150, 60);
    MoveAsTheUser(form, put);
    form.Hide();
    QPoint atModal;
    testing_support::ModalSession session(
        "frmTest", {{"look", [&] { atModal = form.pos(); }}, {"close", [&] { form.Hide(); }}});
    form.ShowModal();
    platform::setDialogs(nullptr);
    EXPECT_EQ(session.lapses(), std::vector<std::string>{});
    EXPECT_EQ(atModal, put);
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

    // Shown again, where its code puts it then.
    form.Hide();
    const QPoint placedAgain = placed + QPoint(100, 50);
    form.move(placedAgain);
    show();
    EXPECT_EQ(form.pos(), placedAgain);
}

// Placed by the system at its first showing, it keeps the user's place at every later one, growing around its
// centre.
TEST_F(PlacedForm, PlacedByTheSystemKeepsTheUsersPlaceAtEveryShowing) {
    form.setCentredOnScreen(false);
    show();
    for (const char* text : {"A line", "A line", kLonger}) {
        SCOPED_TRACE(text);
        MoveAsTheUser(form, form.frameGeometry().topLeft() - QPoint(60, 40));
        const QPoint centre = form.frameGeometry().center();
        form.Hide();
        line->setText(QString::fromLatin1(text));
        show();
        EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 2);
    }
}

// A window manager that frames a window only after its first showing, as one that reparents it does: a title
// bar above, thinner edges elsewhere, unlike the offscreen platform's even frame.
class FramedLate : public PlacedForm {
  protected:
    FramedLate() {
        platform::setFrameReader([this](const QWindow& window) {
            return framed && &window == form.windowHandle() ? kFrame : QMargins();
        });
    }
    ~FramedLate() override { platform::setFrameReader({}); }

    // The window manager has framed the window, and it is painted within its frame.
    void frame() {
        framed = true;
        form.update();
        QApplication::processEvents();
    }

    QRect frameNow() const { return form.geometry().marginsAdded(kFrame); }

    static constexpr QMargins kFrame{1, 20, 1, 5};
    bool framed = false;
};

TEST_F(FramedLate, IsCentredOnceItsFrameIsKnown) {
    show();
    frame();
    ExpectCentredOnScreen(frameNow());
}

TEST_F(FramedLate, MovedByTheUserBeforeItsFrameIsKnownStaysThere) {
    show();
    const QPoint put = FreeAreaOfScreen().topLeft() + QPoint(150, 60);
    MoveAsTheUser(form, put);
    const QRect left = form.geometry();
    frame();
    EXPECT_EQ(form.geometry(), left);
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

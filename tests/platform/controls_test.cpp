// The control wrappers: when an up-down reports a change, the terminal pane's exact bytes, line breaks
// and copies, the status bar's panels, a label's line breaks and plain text, when an option group runs its
// click handler, and the animation control with the program's own clips.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "platform_fixture.h"

namespace {

using platform::UpDown;

// --- UpDown

struct UpDownCase {
    const char* what;
    int start;
    int set;
    int expected;
    int changes;
};

TEST(UpDown, ReportsEveryChangeOfValueAndNoOther) {
    const UpDownCase cases[] = {
        {"new value", 3, 5, 5, 1},
        {"same value", 3, 3, 3, 0},
        {"above the range is clamped", 3, 20, 12, 1},
        {"below the range is clamped", 3, -4, 1, 1},
        {"clamped onto the value it holds", 12, 13, 12, 0},
    };
    for (const auto& c : cases) {
        UpDown ud(1, 12, c.start);
        int changes = 0;
        ud.onChange = [&] { ++changes; };
        ud.setValue(c.set);
        EXPECT_EQ(ud.value(), c.expected) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
    }
}

TEST(UpDown, TheHandlerSeesTheNewValue) {
    UpDown ud(0, 99, 0);
    std::vector<int> seen;
    ud.onChange = [&] { seen.push_back(ud.value()); };
    ud.stepUp();
    ud.stepUp();
    ud.stepDown();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
}

TEST(UpDown, ArrowsStepByOneAndStopAtTheEnds) {
    UpDown ud(1, 8, 7);
    int changes = 0;
    ud.onChange = [&] { ++changes; };
    const auto arrows = ud.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
    QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
    up->click();
    up->click();  // already at 8
    EXPECT_EQ(ud.value(), 8);
    EXPECT_EQ(changes, 1);
    down->click();
    EXPECT_EQ(ud.value(), 7);
    EXPECT_EQ(changes, 2);
}

TEST(UpDown, DisabledItGreysItsArrowsAndIgnoresThem) {
    UpDown ud(1, 12, 3);
    ud.setEnabled(false);
    for (QToolButton* arrow : ud.findChildren<QToolButton*>()) {
        EXPECT_FALSE(arrow->isEnabled());
        arrow->click();
    }
    EXPECT_EQ(ud.value(), 3);
}

// --- RichText

TEST(RichText, KeepsEveryByteExactly) {
    platform::RichText pane;
    const std::string bytes("A\0B\xff\xe9\r\n\x1b[0m\r", 11);
    pane.setText(bytes);
    EXPECT_EQ(pane.text(), bytes);
    pane.append(std::string("\n\x80", 2));
    EXPECT_EQ(pane.text(), bytes + std::string("\n\x80", 2));
}

TEST(RichText, EveryKindOfLineEndShowsAsOneBreak) {
    struct Case {
        std::vector<std::string> pieces;
        QString shown;
    };
    const Case cases[] = {
        {{"a\r\nb\rc\nd"}, "a\nb\nc\nd"},
        {{"a\r", "\nb"}, "a\nb"},      // CR LF split over two appends is still one break
        {{"a\r", "\r\nb"}, "a\n\nb"},  // CR, then CR LF
        {{"a\n", "\rb"}, "a\n\nb"},    // LF CR is two breaks
        {{"a\r", "", "\nb"}, "a\nb"},
    };
    for (const auto& c : cases) {
        platform::RichText pane;
        std::string all;
        for (const auto& p : c.pieces) {
            pane.append(p);
            all += p;
        }
        EXPECT_EQ(pane.toPlainText(), c.shown);
        EXPECT_EQ(pane.text(), all);
    }
}

// A long run without line ends is wrapped on screen (or every append would lay out one ever longer
// line), while the kept text stays exactly what came.
TEST(RichText, LongRunsWithoutLineEndsWrapOnScreenOnly) {
    platform::RichText pane;
    const std::string run(2500, 'x');
    pane.append(run.substr(0, 999));
    pane.append(run.substr(999));
    pane.append("\r\n" + std::string(10, 'y'));
    EXPECT_EQ(pane.text(), run + "\r\n" + std::string(10, 'y'));
    const QStringList lines = pane.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 1000);
    EXPECT_EQ(lines[1].size(), 1000);
    EXPECT_EQ(lines[2].size(), 500);
    EXPECT_EQ(lines[3], QString(10, 'y'));
}

TEST(RichText, SetTextReplacesEverythingAndForgetsAPendingCR) {
    platform::RichText pane;
    pane.append("old text\r");
    pane.setText("+++");
    pane.append("\nOK");
    EXPECT_EQ(pane.text(), "+++\nOK");
    EXPECT_EQ(pane.toPlainText(), "+++\nOK");
    pane.setText("");
    EXPECT_EQ(pane.text(), "");
    EXPECT_EQ(pane.toPlainText(), "");
}

// Whether a line break ends a block of the document or stands inside one, and however the writes cut the
// bytes, the pane gives back exactly what came and shows each line end as one break.
TEST(RichText, GivesBackEveryByteWhateverCutsTheWrites) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    std::string shortLines;
    for (int i = 0; i < 40; ++i) shortLines += "reading " + std::to_string(100 + i) + "\r\n";
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        QString shown;  // empty: not compared
    };
    const Case cases[] = {
        {"every byte value, twice", {everyByte, everyByte}, {}},
        {"short lines, many to a block", {shortLines.substr(0, 300), shortLines.substr(300)}, {}},
        {"CR LF split over two writes", {"a\r", "\nb\r\nc"}, "a\nb\nc"},
        {"line ends alone at the cuts", {"\r", "\n", "\r", "\r\n", "\n", "x"}, "\n\n\n\nx"},
        {"lone CR and LF among CR LF", {"a\r\nb\rc\r\nd\ne\r\n\r\nf"}, "a\nb\nc\nd\ne\n\nf"},
        {"a long run broken on screen, then lines", {std::string(1500, 'x').append("\r\ny\r\nz")}, {}},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const std::string& p : c.pieces) all += p;
        for (const bool setFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (setFirst ? ", first piece set" : ", all appended"));
            platform::RichText pane;
            for (size_t i = 0; i < c.pieces.size(); ++i) {
                if (i == 0 && setFirst)
                    pane.setText(c.pieces[i]);
                else
                    pane.append(c.pieces[i]);
            }
            EXPECT_EQ(pane.text(), all);
            if (!c.shown.isEmpty()) {
                EXPECT_EQ(pane.toPlainText(), c.shown);
            }
        }
    }
}

// The document keeps a layout for every block it has shown: appended lines gather into blocks, or a
// download of short lines would cost many times its text. Text set as a whole keeps a block a line.
TEST(RichText, AppendedLinesGatherIntoBlocks) {
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "reading " + std::to_string(1000 + i) + "\r\n";
    platform::RichText pane;
    for (size_t at = 0; at < lines.size(); at += 200) pane.append(lines.substr(at, 200));
    EXPECT_EQ(pane.text(), lines);
    EXPECT_EQ(pane.toPlainText().count(QLatin1Char('\n')), 1000);
    EXPECT_LT(pane.blockCount(), 100);

    pane.setText("one\r\ntwo\r\nthree");
    EXPECT_EQ(pane.blockCount(), 3);
}

TEST(RichText, OneChangeNoticePerWrite) {
    platform::RichText pane;
    int changes = 0;
    QObject::connect(&pane, &QPlainTextEdit::textChanged, [&] { ++changes; });
    pane.setText("abc");
    pane.append("def");
    pane.setText("");
    EXPECT_EQ(changes, 3);
}

TEST(RichText, AppendingLeavesWhatIsShownInPlace) {
    // An append adds at the end only: a selection the user made in the pane survives arriving data.
    platform::RichText pane;
    pane.setText("first line\r\nsecond");
    QTextCursor selection(pane.document());
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    pane.setTextCursor(selection);
    for (int i = 0; i < 50; ++i) pane.append("more data\r\n");
    EXPECT_EQ(pane.textCursor().selectedText(), "first");
}

TEST(RichText, TheUserCannotTypeIntoIt) {
    platform::RichText pane;
    pane.setText("abc");
    EXPECT_TRUE(pane.isReadOnly());
    EXPECT_TRUE(pane.textInteractionFlags() & Qt::TextSelectableByMouse);
}

// --- Copying from the terminal pane

enum class CopyBy { Call, Keys, Menu };

void copySelection(platform::RichText& pane, CopyBy by) {
    switch (by) {
        case CopyBy::Call:
            pane.copy();
            break;
        case CopyBy::Keys: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(&pane, &press);
            break;
        }
        case CopyBy::Menu: {
            const std::unique_ptr<QMenu> menu(pane.createStandardContextMenu());
            QAction* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
            ASSERT_NE(copy, nullptr);
            copy->trigger();
            break;
        }
    }
}

// A copy gives the received bytes of the selection, one character a byte: a byte 0xA0 is no blank, a
// line end is the bytes that made it, and a break the display made in a long run adds nothing.
TEST(RichText, ACopyIsTheSelectedBytesExactly) {
    std::string run;
    for (int i = 0; i < 250; ++i) run += "0123456789";
    // Shown as: "A", 0xA0, NUL, "B" (0-3), a CR LF break (4), "C" (5), a CR break (6), then "D" and the
    // run from 7, which the display breaks after 1000 characters: run[998] at 1006, a break at 1007,
    // run[999] at 1008.
    const std::string head("A\xa0\0B\r\nC\rD", 9);
    const std::string received = head + run + "\r\nE\n\xa0";
    struct Case {
        const char* what;
        int from;
        int to;  // -1: the end
        std::string copied;
    };
    const Case cases[] = {
        {"everything", 0, -1, received},
        {"from inside the first line to the end", 1, -1, received.substr(1)},
        {"across a break the display made", 1000, 1015, run.substr(992, 14)},
        {"a lone CR between characters", 5, 8, "C\rD"},
        {"a line up to its break, not the break", 5, 6, "C"},
        {"0xA0 and NUL", 1, 3, std::string("\xa0\0", 2)},
    };
    for (const bool appended : {false, true}) {
        platform::RichText pane;
        pane.resize(200, 100);
        if (appended)
            pane.append(received);
        else
            pane.setText(received);
        for (const Case& c : cases) {
            for (const CopyBy by : {CopyBy::Call, CopyBy::Keys, CopyBy::Menu}) {
                SCOPED_TRACE(std::string(c.what) + (appended ? ", appended" : ", set") + ", copied by " +
                             std::to_string(static_cast<int>(by)));
                QTextCursor selection(pane.document());
                selection.setPosition(c.from);
                if (c.to < 0)
                    selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                else
                    selection.setPosition(c.to, QTextCursor::KeepAnchor);
                pane.setTextCursor(selection);
                QApplication::clipboard()->clear();
                copySelection(pane, by);
                const QMimeData* copied = QApplication::clipboard()->mimeData();
                ASSERT_NE(copied, nullptr);
                EXPECT_EQ(platform::toBytes(copied->text()), c.copied);
                EXPECT_FALSE(copied->hasHtml());
            }
        }
    }
}

// --- StatusBar and Label

TEST(StatusBar, NumberedPanelsAndTheDate) {
    platform::StatusBar bar(5);
    bar.setPanel(1, " COM 1");
    bar.setPanel(2, "ON LINE");
    bar.setPanel(4, "CAPTURE OFF");
    EXPECT_EQ(bar.panel(1), " COM 1");
    EXPECT_EQ(bar.panel(2), "ON LINE");
    EXPECT_EQ(bar.panel(3), "");
    EXPECT_EQ(bar.panel(4), "CAPTURE OFF");
    const std::string today =
        platform::toBytes(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_EQ(bar.panel(5), today);
    bar.setPanel(5, "not a date");
    bar.setPanel(0, "nowhere");
    bar.setPanel(6, "nowhere");
    EXPECT_EQ(bar.panel(5), today);
    EXPECT_EQ(bar.panel(0), "");
    EXPECT_EQ(bar.panel(6), "");
}

TEST(Label, BorderedValueBoxIsCentredAndColoursReadBack) {
    platform::Label label;
    label.setBordered(true);
    label.setForeColor(platform::kBlue);
    label.setBackColor(platform::kWhite);
    label.setCaption(
        std::string("\xb0"
                    "C",
                    2));
    EXPECT_EQ(label.alignment(), Qt::AlignCenter);
    EXPECT_NE(label.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(label.foreColor(), platform::kBlue);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(platform::kBlue));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(platform::kWhite));
    EXPECT_EQ(label.caption(), std::string("\xb0"
                                           "C",
                                           2));
}

// A caption's lines, whatever ends them: the release window joins its sentences with a lone CR.
TEST(Label, EveryKindOfLineEndBreaksTheLine) {
    const QLabel threeLines(QStringLiteral("one\ntwo\nthree"));
    for (const std::string caption :
         {"one\rtwo\rthree", "one\r\ntwo\r\nthree", "one\ntwo\nthree", "one\r\ntwo\rthree"}) {
        SCOPED_TRACE(caption);
        platform::Label label;
        label.setCaption(caption);
        EXPECT_EQ(label.caption(), caption);
        EXPECT_EQ(label.text(), threeLines.text());
        EXPECT_EQ(label.sizeHint(), threeLines.sizeHint());
    }
    const platform::Label built(QStringLiteral("one\rtwo\rthree"));
    EXPECT_EQ(built.sizeHint(), threeLines.sizeHint());
    EXPECT_EQ(built.caption(), "one\rtwo\rthree");
}

// A caption shows as it was typed, whatever in it looks like markup: a label may show a file path the
// user chose or a modem's reply.
TEST(Label, ShowsItsCaptionAsTypedNeverAsMarkup) {
    const QLabel twoLines(QStringLiteral("one\ntwo"));
    for (const std::string caption : {"<b>x</b>\r\ny", "a &lt; b\r\nc<br>d"}) {
        SCOPED_TRACE(caption);
        platform::Label label;
        label.setCaption(caption);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.caption(), caption);
        const QString firstLine = platform::fromBytes(caption.substr(0, caption.find('\r')));
        EXPECT_GE(label.sizeHint().width(), QFontMetrics(label.font()).horizontalAdvance(firstLine));
        EXPECT_EQ(label.sizeHint().height(), twoLines.sizeHint().height());
    }
}

TEST(StatusBar, PanelsShowTheirTextsAsTyped) {
    platform::StatusBar bar(3);
    const std::string text = "<b>x</b> &lt;";
    bar.setPanel(1, text);
    EXPECT_EQ(bar.panel(1), text);
    const QList<QLabel*> panels = bar.findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    for (const QLabel* panel : panels) EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    EXPECT_GE(panels.front()->sizeHint().width(),
              QFontMetrics(panels.front()->font()).horizontalAdvance(platform::fromBytes(text)));
}

// --- OptionGroup

// The user's click on the option already selected is no choice: it stays selected and nothing runs. The
// window's own selection runs the handler, also of the option selected already.
TEST(OptionGroup, OnlyANewChoiceOfTheUserRunsTheClickHandler) {
    platform::OptionGroup group(QStringLiteral("Serial Driver"),
                                {QStringLiteral("RS-232"), QStringLiteral("RS-422")});
    std::vector<int> clicks;
    group.onClick = [&clicks](int index) { clicks.push_back(index); };
    group.select(1);
    group.option(1)->click();
    EXPECT_EQ(group.selected(), 1);
    EXPECT_TRUE(group.option(1)->isChecked());
    group.option(0)->click();
    EXPECT_EQ(group.selected(), 0);
    EXPECT_FALSE(group.option(1)->isChecked());
    group.select(0);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 0}));
}

// --- Animation and the program's pictures

class AnimationTest : public testing_support::PlatformFixture {};

TEST_F(AnimationTest, PlaysTheSplashClipFrameByFrameOnTheProgramClock) {
    platform::Animation anim;
    ASSERT_TRUE(anim.open(":/clips/SplashAnim.png"));
    const int frames = anim.frameCount();
    ASSERT_GT(frames, 1);
    EXPECT_EQ(anim.currentFrame(), 0);
    EXPECT_FALSE(anim.isPlaying());
    anim.play();
    clock.advance(5.0);
    EXPECT_TRUE(anim.isPlaying());
    anim.stop();
    const int standing = anim.currentFrame();
    clock.advance(1.0);
    EXPECT_EQ(anim.currentFrame(), standing);
}

TEST_F(AnimationTest, PlayedOnceItStopsOnTheLastFrame) {
    platform::Animation anim;
    ASSERT_TRUE(anim.open(":/clips/modem.png"));
    anim.play(false);
    clock.advance(30.0);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.currentFrame(), anim.frameCount() - 1);
}

TEST_F(AnimationTest, AMissingClipShowsNothingAndIsNoError) {
    platform::Animation anim;
    ASSERT_TRUE(anim.open(":/clips/onewaymodem.png"));
    EXPECT_FALSE(anim.open(":/clips/no-such-clip.png"));
    EXPECT_FALSE(anim.isOpen());
    anim.play();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.sizeHint(), QSize(0, 0));
}

TEST(Pictures, TheProgramsPicturesAreInItsResources) {
    platform::initResources();
    EXPECT_EQ(QImage(":/pictures/banner.png").size(), QSize(128, 26));
    EXPECT_FALSE(QImage(":/pictures/icon.png").isNull());
}

// --- ComboBox

TEST(ComboBox, IndexOutsideTheListChoosesNothingAndOnlyTheUserClicks) {
    platform::ComboBox box;
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    for (const char* text : {"OFF", "ON", "FULL\xB1"}) box.addEntry(text);
    EXPECT_EQ(box.entryCount(), 3);
    EXPECT_EQ(box.entry(2), "FULL\xB1");  // bytes kept as they are
    EXPECT_EQ(box.entry(3), "");
    const std::pair<int, int> cases[] = {{1, 1}, {3, -1}, {-1, -1}, {0, 0}, {-7, -1}};
    for (const auto& [set, chosen] : cases) {
        box.setListIndex(set);
        EXPECT_EQ(box.listIndex(), chosen) << set;
    }
    EXPECT_EQ(clicks, 0);
    // The user's pick, also of the entry already shown.
    emit box.activated(0);
    emit box.activated(0);
    EXPECT_EQ(clicks, 2);
    box.clearEntries();
    EXPECT_EQ(box.listIndex(), -1);
}

}  // namespace

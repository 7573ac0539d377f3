// Typing into the terminal: the keys that reach the input line and the port in chat and character mode,
// the "+" guard, the unsaved-change warning, the terminal pane refusing keys, Ctrl+C copying the selection
// made last, the line end a packet leaves on the pane, and direct command mode (F8).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "box_watch.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "modem_keepers.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "scripted_serial.h"
#include "shell/frm_main.h"
#include "shell/terminal_pane.h"

namespace {

const std::string kCaution =
    "Caution !! - You are about to enter Command Mode\r\n"
    "Commands entered will not be synchronized with program display\r\n"
    "Hit F8 again to return to On-Line Mode";

// The main window on line with its port open and nothing typed yet.
class Terminal : public testing_support::ScriptedSerialFixture {
  protected:
    Terminal() {
        frmMain();
        port().setPortOpen(true);
        gOnLine = true;
        gChatMode = true;
        frmMain().txtInput->setEnabled(true);
    }

    testing_support::ScriptedSerial& port() { return *serials.last(); }
    QPlainTextEdit& input() { return *frmMain().txtInput; }
    std::string box() { return platform::toBytes(input().toPlainText()); }
    std::string terminal() { return frmMain().txtTerminal->text(); }
    void showInPane(const std::string& text) { frmMain().terminalPane().show(PaneText::Replacing, text); }
    // `chunk` arrives at the port and a receive tick takes it.
    void receive(const std::string& chunk) {
        port().arriveAt(clock.monotonic(), chunk);
        frmMain().Timer1_Timer();
    }

    // Types `keys` into `target` as the keyboard does; "\r" is the Enter key.
    static void type(QWidget& target, const std::string& keys) {
        for (const char c : keys) {
            const bool enter = c == '\r';
            const int key = enter ? int{Qt::Key_Return} : int{QChar(c).toUpper().unicode()};
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
            QCoreApplication::sendEvent(&target, &press);
        }
    }
    void type(const std::string& keys) { type(input(), keys); }
    // The local modem answers the next command.
    void answerSoon(const std::string& reply) { port().arriveAt(clock.monotonic() + 0.1, reply); }
};

TEST_F(Terminal, KeysReachTheBoxAndThePortByMode) {
    struct Case {
        const char* what;
        bool chat;
        const char* keys;
        const char* box;  // the input line afterwards, as its text (line breaks as LF)
        const char* sent;
    };
    const Case cases[] = {
        {"character mode: a third + never passes", false, "++++a+", "++a+", "++a+"},
        {"chat mode: the same keys wait for Enter", true, "++++a+", "++a+", ""},
        {"chat mode: Enter sends the line with its CR LF", true, "AT\r", "", "AT\r\n"},
        {"chat mode: the guard holds across the line", true, "+++\r", "", "++\r\n"},
        {"character mode: Enter goes as a lone CR", false, "AT\r", "AT\n", "AT\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gChatMode = c.chat;
        type("x");  // a key other than "+" starts every case with no "+" counted
        input().clear();
        showInPane("");
        const std::string start = port().written();
        type(c.keys);
        EXPECT_EQ(box(), c.box);
        EXPECT_EQ(port().written().substr(start.size()), c.sent);
        EXPECT_EQ(terminal(), c.sent);  // the echo
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Terminal, KeysWhileNotOnLineAreDiscarded) {
    for (bool chat : {true, false}) {
        gChatMode = chat;
        gOnLine = false;
        type("ab\r+");
        EXPECT_EQ(box(), "");
        EXPECT_EQ(port().written(), "");
        EXPECT_EQ(terminal(), "");
    }
}

TEST_F(Terminal, EveryChangeWhileASettingIsUnsavedWarnsAndTheTextStillGoes) {
    gEditsPending = true;
    gChatMode = false;
    type("ab");
    EXPECT_EQ(port().written(), "ab");
    gChatMode = true;
    type("c\r");
    // Character mode left its keys in the line: chat mode sends the whole line.
    EXPECT_EQ(port().written(), "ababc\r\n");
    // a, b, c, Enter, and the emptying of the line after it.
    ASSERT_EQ(dialogs.boxes().size(), 5u);
    for (const auto& shown : dialogs.boxes()) {
        EXPECT_EQ(shown.text, frmMain().mUnsavedMsg);
        EXPECT_EQ(shown.style, platform::vbExclamation);
        EXPECT_EQ(shown.title, "Warning");
    }
}

TEST_F(Terminal, TerminalPaneRefusesKeysAndPassesItsFocusOn) {
    FrmMain& m = frmMain();
    m.show();
    showInPane("kept");
    type(*m.txtTerminal, "typed\r");
    EXPECT_EQ(terminal(), "kept");
    EXPECT_EQ(port().written(), "");

    for (bool inputEnabled : {true, false}) {
        SCOPED_TRACE(inputEnabled);
        m.txtInput->setEnabled(inputEnabled);
        m.txtTerminal->setFocus();
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(m.txtTerminal, &focus);
        if (inputEnabled) {
            EXPECT_EQ(m.focusWidget(), m.txtInput);
        }
        EXPECT_EQ(m.txtInput->isEnabled(), inputEnabled);
    }
}

// The user's own gestures, sent through Qt as the window system sends them: keys go to the window's focus.
class TerminalGestures : public Terminal {
  protected:
    TerminalGestures() {
        frmMain().show();
        QApplication::setActiveWindow(&frmMain());
    }

    // Drags the mouse over `box` from one text position to another, as a selection is made.
    static void drag(QPlainTextEdit& box, int from, int to) {
        QWidget* area = box.viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, pointAt(box, from));
        QTest::mouseMove(area, pointAt(box, to));
        QTest::mouseRelease(area, Qt::LeftButton, {}, pointAt(box, to));
    }
    // Presses on the selection `box` shows and drags it, as the user who selects the same text again does:
    // a drag-and-drop of the selected text starts, whose drop takes the release, so the selection stays as
    // it was. Offscreen the drag ends at once: the release is taken here, as the drop would take it.
    static void dragTheSelection(QPlainTextEdit& box) {
        class DropTakesTheRelease : public QObject {
          protected:
            bool eventFilter(QObject*, QEvent* event) override {
                return event->type() == QEvent::MouseButtonRelease;
            }
        } drop;
        box.viewport()->installEventFilter(&drop);
        const QTextCursor selection = box.textCursor();
        drag(box, selection.selectionStart(), selection.selectionEnd());
    }
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers held) {
        QTest::keyClick(frmMain().windowHandle(), key, held);
    }
    // What the copy key puts on the clipboard: "<none>" when it puts nothing there.
    static std::string copied() {
        QApplication::clipboard()->clear();
        pressKey(Qt::Key_C, Qt::ControlModifier);
        const QString text = QApplication::clipboard()->text();
        return text.isEmpty() ? "<none>" : platform::toBytes(text);
    }

  private:
    static QPoint pointAt(QPlainTextEdit& box, int position) {
        QTextCursor at(box.document());
        at.setPosition(position);
        return box.cursorRect(at).center();
    }
};

// The pane hands its focus to the input line, so Ctrl+C after a selection in the pane arrives there: it
// copies the pane's selection, the same bytes as the pane's own Copy, unless the user has selected in the
// input line since. Which was made last is the user's act, also when a selection is made again as it was.
TEST_F(TerminalGestures, CtrlCCopiesTheSelectionMadeLast) {
    FrmMain& m = frmMain();
    // "A", 0xA0 (octal 240), "B" (0-2), a CR LF break (3), "C" (4), a blank (5), "D" (6), a CR LF break (7).
    const std::string shown = "A\240B\r\nC D\r\n";
    QPlainTextEdit& pane = *m.txtTerminal;
    const auto inPane = [&](int from, int to) { return [&pane, from, to] { drag(pane, from, to); }; };
    const auto inInput = [this](int from, int to) { return [this, from, to] { drag(input(), from, to); }; };
    const auto selectAllInInput = [] { pressKey(Qt::Key_A, Qt::ControlModifier); };
    const auto packetArrives = [this] { receive(modemsim::reply::bareDataPacket("more\r\n")); };
    struct Case {
        const char* what;
        std::vector<std::function<void()>> acts;  // in order
        std::string copied;
    };
    const Case cases[] = {
        {"0xA0 and a CR LF in the pane's selection", {inPane(1, 5)}, "\240B\r\nC"},
        {"to the pane's end", {inPane(4, 8)}, "C D\r\n"},
        {"the input line's selection made after the pane's", {inPane(1, 5), inInput(1, 3)}, "yp"},
        {"the pane's selection made after the input line's", {inInput(1, 3), inPane(1, 5)}, "\240B\r\nC"},
        {"the pane's selection made after Ctrl+A in the input line",
         {selectAllInInput, inPane(4, 8)},
         "C D\r\n"},
        {"the input line's selection made again", {inInput(1, 3), inPane(1, 5), inInput(1, 3)}, "yp"},
        {"the pane's selection made again over itself",
         {inPane(1, 5), inInput(1, 3), [&pane] { dragTheSelection(pane); }},
         "\240B\r\nC"},
        {"Ctrl+A in the input line again", {selectAllInInput, inPane(1, 5), selectAllInInput}, "typed"},
        {"a packet arriving in the pane after the input line's selection",
         {inPane(1, 5), inInput(1, 3), packetArrives},
         "yp"},
        {"nothing selected anywhere", {inPane(2, 2)}, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showInPane(shown);
        m.txtInput->setPlainText("typed");
        m.txtInput->setFocus();
        for (const auto& act : c.acts) act();
        const QTextCursor paneBefore = pane.textCursor();
        EXPECT_EQ(copied(), c.copied);
        EXPECT_EQ(pane.textCursor(), paneBefore) << "the pane keeps its selection";
        if (!paneBefore.hasSelection() || input().textCursor().hasSelection()) continue;
        QApplication::clipboard()->clear();
        const std::unique_ptr<QMenu> menu(pane.createStandardContextMenu());
        menu->findChild<QAction*>(QStringLiteral("edit-copy"))->trigger();
        EXPECT_EQ(platform::toBytes(QApplication::clipboard()->text()), c.copied) << "the pane's own Copy";
    }
    EXPECT_EQ(box(), "typed");
    EXPECT_EQ(port().written(), "");
}

// A local-only run leaves the input line off: the pane cannot hand its focus there, and its key handler
// discards what is typed. A copy is not typing.
TEST_F(TerminalGestures, CtrlCCopiesThePanesSelectionWithTheInputLineOff) {
    FrmMain& m = frmMain();
    m.txtInput->setEnabled(false);
    showInPane("+++\r\nline\r\n");
    drag(*m.txtTerminal, 0, 3);
    EXPECT_EQ(copied(), "+++");
    EXPECT_EQ(terminal(), "+++\r\nline\r\n");
    EXPECT_EQ(port().written(), "");
}

// A copy is not a key typed into the input line: between two "+" it does not break their row, so the third
// "+" is still kept off the link, where the three would be the modem's escape.
TEST_F(TerminalGestures, CtrlCBetweenPlusesKeepsTheirCount) {
    for (const bool chat : {false, true}) {
        SCOPED_TRACE(chat ? "chat mode" : "character mode");
        gChatMode = chat;
        input().clear();
        input().setFocus();
        const std::string start = port().written();
        QTest::keyClick(frmMain().windowHandle(), '+');
        QTest::keyClick(frmMain().windowHandle(), '+');
        pressKey(Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(frmMain().windowHandle(), '+');
        pressKey(Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(port().written().substr(start.size()), chat ? "++\r\n" : "++\r");
        QTest::keyClick(frmMain().windowHandle(), 'x');  // ends the row for the next case
    }
}

// Enter in chat mode sends the input line's whole text with the line break typed at the caret, at that key,
// however many changes the box reports for it: an empty line is a line. Keys typed as the keyboard types
// them; "Left" moves the caret one character back.
TEST_F(TerminalGestures, ChatModeEnterSendsItsLineAtThatKey) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        std::vector<const char*> sent;  // what the port has been given after each key
    };
    const Case cases[] = {
        {"Enter on the empty line", {"Enter"}, {"\r\n"}},
        {"Enter twice", {"Enter", "Enter"}, {"\r\n", "\r\n\r\n"}},
        {"a line, then Enter on the empty line",
         {"a", "b", "Enter", "Enter"},
         {"", "", "ab\r\n", "ab\r\n\r\n"}},
        {"Enter with the caret inside the line", {"x", "y", "Left", "Enter"}, {"", "", "", "x\r\ny"}},
        {"Enter, then a key", {"Enter", "x"}, {"\r\n", "\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input().clear();
        showInPane("");
        input().setFocus();
        const std::string start = port().written();
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const std::string key = c.keys[i];
            if (key == "Enter")
                pressKey(Qt::Key_Return, Qt::NoModifier);
            else if (key == "Left")
                pressKey(Qt::Key_Left, Qt::NoModifier);
            else
                QTest::keyClick(frmMain().windowHandle(), key[0]);
            SCOPED_TRACE(key);
            EXPECT_EQ(port().written().substr(start.size()), c.sent[i]);
        }
        EXPECT_EQ(terminal(), c.sent.back()) << "the echo";
        if (c.keys.back() == std::string("Enter")) {
            EXPECT_EQ(box(), "");
        }
    }
}

// After a packet that ended in CR the pane ends with that CR's line end, and an LF opening the next packet
// is the rest of it. Any other text entering the pane ends the pane's last line otherwise: an LF that
// opens the next packet is then a line end of its own.
TEST_F(Terminal, OtherTextEnteringThePaneEndsTheLineEndAPacketLeft) {
    FrmMain& m = frmMain();
    const auto packet = [](const std::string& payload) { return modemsim::reply::bareDataPacket(payload); };
    struct Case {
        const char* what;
        std::function<void()> enter;
        std::string shown;  // after "a" CR in a packet, the text entering, and "b" after an LF in a packet
    };
    const Case cases[] = {
        {"a packet opening with LF", [&] { receive(packet("\nx")); }, "a\r\nx\r\nb"},
        {"a line echoed in chat mode", [&] { type("hi\r"); }, "a\r\nhi\r\n\r\nb"},
        {"a key echoed in character mode",
         [&] {
             gChatMode = false;
             type("k");
         },
         "a\r\nk\r\nb"},
        {"the escape into command mode", [] { EnterCommandMode(); }, "+++\r\nb"},
        {"a reply in direct command mode",
         [&] {
             gDiagCommandMode = true;
             receive("OK\r\n");
             gDiagCommandMode = false;
         },
         "a\r\nOK\r\n\r\nb"},
        {"Clear Display", [&] { m.mnuFileClear_Click(); }, "\r\nb"},
        {"a reply the command view shows",
         [&] {
             gViewCommands = true;
             port().arriveAt(clock.monotonic(), "OK\r\n");
             WaitAndReadPort(0.1f);
             gViewCommands = false;
         },
         "a\r\nOK\r\n\r\nb"},
        {"an empty text, which shows nothing", [] { AppendToTerminal(""); }, "a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gOnLine = true;
        gChatMode = true;
        NoteModemMode(ModemMode::OnLine);
        m.txtInput->setEnabled(true);
        showInPane("");
        receive(packet("a\r"));
        c.enter();
        receive(packet("\nb"));
        EXPECT_EQ(terminal(), c.shown);
    }
}

TEST_F(Terminal, TerminalKeepsItsEndInView) {
    FrmMain& m = frmMain();
    showInPane("first line\r\n");
    m.txtTerminal->moveCursor(QTextCursor::Start);
    AppendToTerminal("second line\r\n");
    EXPECT_TRUE(m.txtTerminal->textCursor().atEnd());
}

// --- direct command mode

TEST_F(Terminal, F8CancelledSendsNothing) {
    dialogs.answerBox(platform::vbCancel);
    frmMain().Form_KeyDown(119, 0);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kCaution);
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation | platform::vbOKCancel);
    EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    EXPECT_EQ(port().written(), "");
    EXPECT_FALSE(gDiagCommandMode);
}

TEST_F(Terminal, F8GivesTheModemsOwnRepliesAndF8AgainReturnsOnLine) {
    FrmMain& m = frmMain();
    m.StatusBar1->setPanel(2, "ON LINE");
    m.Form_KeyDown(119, 0);
    EXPECT_EQ(port().written(), "+++\r");
    EXPECT_EQ(m.StatusBar1->panel(2), "DIAGNOSTIC COMMAND");
    EXPECT_TRUE(gDiagCommandMode);
    EXPECT_TRUE(gOnLine);  // nothing else changes

    // Typed lines go out as they are; the replies show as they came.
    type("ATS4?\r");
    EXPECT_EQ(port().written(), "+++\rATS4?\r\n");
    port().arriveAt(clock.monotonic(), "S04=007\r\nOK\r\n");
    m.Timer1_Timer();
    EXPECT_EQ(terminal(), "ATS4?\r\nS04=007\r\nOK\r\n");

    answerSoon("\r\nCONNECT 2400\r\n");
    m.Form_KeyDown(119, 0);
    EXPECT_FALSE(gDiagCommandMode);
    EXPECT_EQ(port().writes().back().bytes, "ATO\r");
    EXPECT_EQ(m.StatusBar1->panel(2), "ON LINE");
    EXPECT_EQ(dialogs.boxes().size(), 1u);  // only the first F8 asks
}

// The input line has the focus while the user types: F8 pressed there reaches the window's key handler.
TEST_F(Terminal, F8PressedInTheInputLineAsksOnce) {
    FrmMain& m = frmMain();
    dialogs.answerBox(platform::vbCancel);
    m.txtInput->setEnabled(true);
    m.txtInput->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QCoreApplication::sendEvent(m.txtInput, &press);
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCaution});
    EXPECT_EQ(m.txtInput->toPlainText(), "");
}

TEST_F(Terminal, OnlyF8ReachesTheWindowsKeyHandler) {
    FrmMain& m = frmMain();
    dialogs.answerBox(platform::vbCancel);
    for (int key : {Qt::Key_F7, Qt::Key_F9, Qt::Key_W, Qt::Key_F8}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&m, &press);
    }
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCaution});
}

// While another exchange holds the modem (its wait, its message box, an operation's hold between waits),
// neither F8 nor a typed key may reach the port: they would land among that exchange's commands or stream.
TEST_F(Terminal, F8AndTypedKeysDoNothingWhileTheModemIsBusy) {
    for (const testing_support::ModemKeeper& k : testing_support::ModemKeepers()) {
        SCOPED_TRACE(k.what);
        for (bool chat : {true, false}) {
            gChatMode = chat;
            k.keep([this] {
                frmMain().Form_KeyDown(119, 0);
                type("ab\r");
            });
        }
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_EQ(port().written(), "");
        EXPECT_FALSE(gDiagCommandMode);
    }
}

// The caution box lets the timers run: a download may take the modem before the user answers it. The
// escape is an exchange of its own, so OK then sends nothing and leaves the download's link alone.
TEST_F(Terminal, F8AnsweredAfterAnotherOperationTookTheModemSendsNothing) {
    FrmMain& m = frmMain();
    m.StatusBar1->setPanel(2, "ON LINE");
    NoteModemMode(ModemMode::OnLine);
    const char download = 0;
    {
        const testing_support::BoxWatch whileCautionUp(
            dialogs, [&download] { TakeModemHold(&download, "a download"); });
        m.Form_KeyDown(119, 0);
    }
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCaution});
    EXPECT_EQ(port().written(), "");
    EXPECT_FALSE(gDiagCommandMode);
    EXPECT_EQ(CurrentModemMode(), ModemMode::OnLine);
    EXPECT_EQ(m.StatusBar1->panel(2), "ON LINE");
    GiveBackModemHold(&download);
    EXPECT_EQ(port().written(), "");
}

// A register or serial window left open keeps the modem in command mode for its next press: F8 must
// neither escape a second time nor, pressed again, take the modem on line under that window.
TEST_F(Terminal, F8DoesNothingWhileAWindowKeepsCommandMode) {
    NoteModemMode(ModemMode::Command);
    frmMain().Form_KeyDown(119, 0);
    frmMain().Form_KeyDown(119, 0);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(port().written(), "");
    EXPECT_FALSE(gDiagCommandMode);
    EXPECT_EQ(CurrentModemMode(), ModemMode::Command);
}

}  // namespace

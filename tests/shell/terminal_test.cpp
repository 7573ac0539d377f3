// Typing into the terminal: the keys that reach the input line and the port in chat and character mode,
// the "+" guard, the unsaved-change warning, the terminal pane refusing keys, Ctrl+C copying the pane's
// selection, and direct command mode (F8).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "box_watch.h"
#include "link/conversation.h"
#include "link/shared_state.h"
#include "modem_keepers.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "scripted_serial.h"
#include "shell/frm_main.h"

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
        frmMain().txtTerminal->setText("");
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
    m.txtTerminal->setText("kept");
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

// The pane hands its focus to the input line, so Ctrl+C after a selection in the pane arrives there: it
// copies the pane's selection, the same bytes as the pane's own Copy, unless the input line has a selection
// of its own made after it.
TEST_F(Terminal, CtrlCInTheInputLineCopiesTheSelectionMadeLast) {
    FrmMain& m = frmMain();
    m.show();
    // "A", 0xA0 (octal 240), "B" (0-2), a CR LF break (3), "C" (4), a blank (5), "D" (6), a CR LF break (7).
    const std::string shown = "A\240B\r\nC D\r\n";
    m.txtTerminal->setText(shown);
    const auto select = [](QPlainTextEdit& box, int from, int to) {
        QTextCursor selection(box.document());
        selection.setPosition(from);
        selection.setPosition(to, QTextCursor::KeepAnchor);
        box.setTextCursor(selection);
    };
    const auto press = [](QWidget& target, Qt::Key key, char16_t typed) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(typed)));
        QCoreApplication::sendEvent(&target, &event);
    };
    enum class Last { Pane, Input, SelectAllThenPane };
    struct Case {
        const char* what;
        int paneFrom, paneTo;    // the pane's selection
        int inputFrom, inputTo;  // the input line's selection in "typed"
        Last last;               // which of the two was made last
        std::string copied;      // "<none>": the clipboard stays empty
    };
    const Case cases[] = {
        {"0xA0 and a CR LF in the pane's selection", 1, 5, 0, 0, Last::Pane, "\240B\r\nC"},
        {"to the pane's end", 4, 8, 0, 0, Last::Pane, "C D\r\n"},
        {"the input line's selection made after the pane's", 1, 5, 1, 3, Last::Input, "yp"},
        {"the pane's selection made after the input line's", 1, 5, 1, 3, Last::Pane, "\240B\r\nC"},
        {"the pane's selection made after Ctrl+A in the input line", 4, 8, 0, 0, Last::SelectAllThenPane,
         "C D\r\n"},
        {"nothing selected anywhere", 2, 2, 0, 0, Last::Pane, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.txtInput->setPlainText("typed");
        select(*m.txtTerminal, 0, 0);
        // As a click in the pane gives it the focus, which it hands on.
        m.txtTerminal->setFocus();
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(m.txtTerminal, &focus);
        ASSERT_EQ(m.focusWidget(), m.txtInput);
        switch (c.last) {
            case Last::Pane:
                select(*m.txtInput, c.inputFrom, c.inputTo);
                select(*m.txtTerminal, c.paneFrom, c.paneTo);
                break;
            case Last::Input:
                select(*m.txtTerminal, c.paneFrom, c.paneTo);
                select(*m.txtInput, c.inputFrom, c.inputTo);
                break;
            case Last::SelectAllThenPane:
                press(*m.txtInput, Qt::Key_A, 1);
                ASSERT_EQ(m.txtInput->textCursor().selectedText(), "typed");
                select(*m.txtTerminal, c.paneFrom, c.paneTo);
                break;
        }

        QApplication::clipboard()->clear();
        press(*m.txtInput, Qt::Key_C, 3);
        const QString copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied.isEmpty() ? "<none>" : platform::toBytes(copied), c.copied);
        EXPECT_EQ(m.txtTerminal->textCursor().selectionStart(), c.paneFrom) << "the pane keeps its selection";
        if (c.last == Last::Input || c.paneFrom == c.paneTo) continue;
        QApplication::clipboard()->clear();
        const std::unique_ptr<QMenu> menu(m.txtTerminal->createStandardContextMenu());
        menu->findChild<QAction*>(QStringLiteral("edit-copy"))->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), copied);
    }
    EXPECT_EQ(terminal(), shown);
    EXPECT_EQ(box(), "typed");
    EXPECT_EQ(port().written(), "");
}

TEST_F(Terminal, TerminalKeepsItsEndInView) {
    FrmMain& m = frmMain();
    m.txtTerminal->setText("first line\r\n");
    m.txtTerminal->moveCursor(QTextCursor::Start);
    m.txtTerminal->append("second line\r\n");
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

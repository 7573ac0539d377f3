// The terminal: the receive tick, the input line, the terminal pane and direct command mode (F8).
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "release/burn_wire_watch.h"
#include "shell/data_packet.h"
#include "shell/frm_main.h"
#include "shell/terminal_pane.h"
#include "transfer/datalogger_download.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyF8 = 119;
constexpr int kPlusesAllowed = 2;  // a third "+" in a row would be the modem's escape

// Form variables of the main window that live beside the handlers using them; a new window starts afresh.
struct TerminalState {
    int16_t mPlusCount = 0;     // "+" keys typed in a row while on line
    bool handingFocus = false;  // the terminal pane is passing its focus on
};
TerminalState state;

// The character a key types, as the key handlers take it; nothing for keys that type none (arrows,
// Delete, function keys). A character without a byte of its own cannot go over the link: 0, discarded.
std::optional<int> typedCharacter(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return kKeyEnter;
    if (key.key() == Qt::Key_Delete || key.text().size() != 1) return std::nullopt;
    const char16_t c = key.text().at(0).unicode();
    return c <= 0xFF ? c : 0;
}

// Hands a control's typed characters to its key handler, which may replace the code by 0 to discard the
// key, and its focus to a focus handler.
class ControlEvents : public QObject {
  public:
    ControlEvents(QWidget* control, std::function<void(int&)> keyPress, std::function<void()> gotFocus = {})
        : QObject(control), keyPress_(std::move(keyPress)), gotFocus_(std::move(gotFocus)) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && gotFocus_) gotFocus_();
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        std::optional<int> code = typedCharacter(*static_cast<QKeyEvent*>(event));
        if (code && *code != 0) keyPress_(*code);
        return code == 0;
    }

  private:
    std::function<void(int&)> keyPress_;
    std::function<void()> gotFocus_;
};

// Runs `pressed` when the user presses a mouse button in a text box's text area: where a selection starts,
// also one that only drags the selection already there.
class MousePresses : public QObject {
  public:
    MousePresses(QAbstractScrollArea* box, std::function<void()> pressed)
        : QObject(box), pressed_(std::move(pressed)) {
        box->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) pressed_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> pressed_;
};

void warnIfUnsaved(const FrmMain& m) {
    if (gEditsPending) platform::MsgBox(m.mUnsavedMsg, platform::vbExclamation, "Warning");
}

// The input line's text as bytes; its line breaks are the CR LF that Enter typed.
std::string inputLine(const QPlainTextEdit& box) {
    std::string line;
    for (const char c : platform::toBytes(box.toPlainText())) {
        if (c == vb::LF)
            line += vb::vbCrLf;
        else
            line += c;
    }
    return line;
}

void clearSelection(QPlainTextEdit& box) {
    QTextCursor cursor = box.textCursor();
    cursor.clearSelection();
    box.setTextCursor(cursor);
}

}  // namespace

void FrmMain::Timer1_Timer() {
    // A released burn-wire unit's message is awaited: the watch sees this tick's chunk as it is read.
    if (gReleasePending) WatchForBurnWire();
    const bool heard = MSComm1->inBufferCount() >= 1;
    if (heard) takeReceived();
    // Also in a quiet tick: a stopped download ends when the line has been quiet a while.
    WatchDataloggerDownload(heard);
}

void FrmMain::takeReceived() {
    const std::string chunk = MSComm1->input();
    gRxBuffer += chunk;
    const std::string received = ParseDataPacket(gRxBuffer);
    if (BurnWireSeen()) ReportBurnWireRelease();

    // Payload bytes are text given, also an LF whose line end the pane already shows: the chunk as it came
    // is for a tick whose packets gave none.
    if (!received.empty())
        terminalPane_->show(PaneText::Received, received);
    else if (gDiagCommandMode)
        terminalPane_->show(PaneText::Appended, chunk);
}

void FrmMain::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode != kKeyF8 || ModemBusy()) return;
    if (gDiagCommandMode) {
        gDiagCommandMode = false;
        TalkToModem(GoOnline);
        return;
    }
    // A window that keeps the modem in command mode for its next press (a register or serial window left
    // open) owns that mode: the escape would reach a modem that is no longer on line, and the F8 after it
    // would take the modem on line under that window.
    if (CurrentModemMode() == ModemMode::Command) return;
    const std::string caution = vb::Concat("Caution !! - You are about to enter Command Mode", vb::vbCrLf,
                                           "Commands entered will not be synchronized with program display",
                                           vb::vbCrLf, "Hit F8 again to return to On-Line Mode");
    if (platform::MsgBox(caution, platform::vbInformation | platform::vbOKCancel, "Kestrovin PC") !=
        platform::vbOK)
        return;
    // Something may have taken the modem while the caution was up.
    TalkToModem([this] {
        SendCommand("+++");
        NoteModemMode(ModemMode::Command);
        StatusBar1->setPanel(2, "DIAGNOSTIC COMMAND");
        gDiagCommandMode = true;
    });
}

void FrmMain::txtInput_KeyPress(int& keyAscii) {
    // A local-only run counts as on line: typed text would land among a running exchange's commands.
    if (!gOnLine || ModemBusy()) {
        keyAscii = 0;
        return;
    }
    state.mPlusCount = keyAscii == '+' ? static_cast<int16_t>(state.mPlusCount + 1) : int16_t{0};
    if (state.mPlusCount > kPlusesAllowed) {
        keyAscii = 0;
        state.mPlusCount = kPlusesAllowed;
        gKeyPending = false;
        return;
    }
    if (gChatMode && keyAscii != kKeyEnter) {
        gKeyPending = false;
        return;
    }
    mLastKey = keyAscii;
    gKeyPending = true;
}

void FrmMain::txtInput_Change() {
    warnIfUnsaved(*this);
}

// What a key was marked for goes once the box has taken the key whole: the box may report one key's change in
// steps (a Return typed into an empty box as two, the first without its line break).
void FrmMain::txtInput_KeyTaken() {
    if (!gKeyPending) return;
    gKeyPending = false;
    // Chat mode sends the whole line, with the CR LF that Enter typed at the caret; character mode the key.
    const std::string sent = gChatMode ? inputLine(*txtInput) : std::string(1, static_cast<char>(mLastKey));
    MSComm1->output(sent);
    terminalPane_->show(PaneText::Appended, sent);
    if (gChatMode) txtInput->clear();
}

void FrmMain::txtTerminal_Change() {
    txtTerminal->moveCursor(QTextCursor::End);
}

void FrmMain::txtTerminal_GotFocus() {
    // Disabling the input line again may pass the focus back here: that pass hands nothing on.
    if (state.handingFocus) return;
    state.handingFocus = true;
    const bool enabled = txtInput->isEnabled();
    txtInput->setEnabled(true);
    txtInput->setFocus();
    txtInput->setEnabled(enabled);
    state.handingFocus = false;
}

void FrmMain::txtTerminal_KeyPress(int& keyAscii) {
    keyAscii = 0;
}

void FrmMain::copySelection() {
    // A selection in the input line is the one made last: a press in the pane clears it.
    if (txtInput->textCursor().hasSelection())
        txtInput->copy();
    else
        txtTerminal->copy();
}

void FrmMain::connectTerminal() {
    state = TerminalState{};
    terminalPane_ = std::make_unique<TerminalPane>(*txtTerminal);
    new ControlEvents(txtInput, [this](int& key) { txtInput_KeyPress(key); });
    txtInput->onKeyTaken = [this] { txtInput_KeyTaken(); };
    // The input line keeps its selection when it loses the focus: one made in the pane afterwards must be
    // the one the copy key takes, also when the user makes again the very selection the pane still holds.
    new MousePresses(txtTerminal, [this] { clearSelection(*txtInput); });
    new ControlEvents(
        txtTerminal, [this](int& key) { txtTerminal_KeyPress(key); }, [this] { txtTerminal_GotFocus(); });
    connect(txtInput, &QPlainTextEdit::textChanged, this, [this] { txtInput_Change(); });
    connect(txtTerminal, &QPlainTextEdit::textChanged, this, [this] { txtTerminal_Change(); });
}

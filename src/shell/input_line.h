#pragma once
// The main window's input line: a plain text box that reports each key it has taken, once the key has done
// all it does to the text. One key may change the text in several steps (a Return typed into an empty box
// is reported as two changes, the first without the line break), so what a key is for is done here.
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <functional>

class InputLine : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

    std::function<void()> onKeyTaken;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        QPlainTextEdit::keyPressEvent(event);
        if (onKeyTaken) onKeyTaken();
    }
};

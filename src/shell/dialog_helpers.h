#pragma once
// Small pieces the start-up and warning windows share: their layout bricks, the loop that runs the
// attempt a window's button chose, and reading a number the user or a reply field gives.
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/controls.h"

class QBoxLayout;
class QGroupBox;
class QLayout;
class QWidget;

namespace dialog_helpers {

// Runs the attempt a window's button chose once that window has closed. An attempt that opens the
// same window again, and gets another choice from it, only queues that choice: the loop already
// running takes it when the attempt has returned. The user still sees window, attempt, window again,
// while retry after retry no longer nests one attempt inside the previous one.
class AttemptLoop {
  public:
    void run(std::function<void()> attempt);

  private:
    std::function<void()> pending_;
    bool running_ = false;
};

// A window's caption, its layout from top to bottom, and the titled frame that opens it.
struct WindowLayout {
    QBoxLayout* top;
    QBoxLayout* frame;
};
WindowLayout StartWindow(QWidget& window, const QString& caption, const QString& frameTitle,
                         QGroupBox** frame);

// A label added to a layout, in the colour of a stored value.
platform::Label* AddLabel(QBoxLayout& layout, const QString& text);
// A button added to a layout; a click runs `onClick`.
QPushButton* AddButton(QBoxLayout& layout, const QString& caption, std::function<void()> onClick);
// A titled frame added to a layout, its contents laid out top to bottom.
QBoxLayout& AddFrame(QBoxLayout& layout, const QString& title, QGroupBox** frame);
// A row of controls added below the rest.
QBoxLayout& AddRow(QBoxLayout& layout);
// The window keeps the size its contents need: the fixed single border.
void FixSize(QLayout& layout);

// The whole number a text starts with (blanks skipped, rounded halves to even), or nothing when it
// does not start with a digit. A sign or a letter is no number here: a reply field or an entry that
// holds one is not taken as 0.
std::optional<int16_t> LeadingWholeNumber(std::string_view text);

}  // namespace dialog_helpers

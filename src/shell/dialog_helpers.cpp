/*
 * Builds the shared window bricks from Qt layouts and runs the attempts that window buttons
 * choose. StartWindow, AddFrame and AddRow each return the inner layout, so a caller keeps adding
 * controls one layer down. AttemptLoop's two fields work as a pair: pending_ holds the next
 * attempt and running_ tells a nested run to queue its attempt and return.
 */
#include "shell/dialog_helpers.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <utility>

#include "link/vb_text.h"

namespace dialog_helpers {

// Storing before the check means a nested call replaces the queued attempt, so only the latest
// choice survives. The loop clears pending_ before each call, so an attempt that queues nothing
// ends the loop.
void AttemptLoop::run(std::function<void()> attempt) {
    pending_ = std::move(attempt);
    if (running_) return;
    running_ = true;
    // Also when the program ends inside an attempt: a later run starts from an empty loop.
    struct Reset {
        AttemptLoop& loop;
        ~Reset() {
            loop.running_ = false;
            loop.pending_ = nullptr;
        }
    } reset{*this};
    while (pending_) std::exchange(pending_, nullptr)();
}

WindowLayout StartWindow(QWidget& window, const QString& caption, const QString& frameTitle,
                         QGroupBox** frame) {
    window.setWindowTitle(caption);
    auto* top = new QVBoxLayout(&window);
    return {top, &AddFrame(*top, frameTitle, frame)};
}

platform::Label* AddLabel(QBoxLayout& layout, const QString& text) {
    auto* label = new platform::Label(text);
    label->setWordWrap(true);
    layout.addWidget(label);
    return label;
}

QPushButton* AddButton(QBoxLayout& layout, const QString& caption, std::function<void()> onClick) {
    auto* button = new QPushButton(caption);
    QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(onClick)] { handler(); });
    layout.addWidget(button);
    return button;
}

// `frame` must point at a writable pointer, because it receives the new group box. The returned
// layout belongs to that box.
QBoxLayout& AddFrame(QBoxLayout& layout, const QString& title, QGroupBox** frame) {
    *frame = new QGroupBox(title);
    auto* inner = new QVBoxLayout(*frame);
    layout.addWidget(*frame);
    return *inner;
}

QBoxLayout& AddRow(QBoxLayout& layout) {
    auto* row = new QHBoxLayout;
    layout.addLayout(row);
    return *row;
}

void FixSize(QLayout& layout) {
    layout.setSizeConstraint(QLayout::SetFixedSize);
}

// An empty or all-blank text, or one starting with '-', '+' or a letter, returns nothing before
// Val is reached. Only a leading digit lets the rest of the text be parsed.
std::optional<int16_t> LeadingWholeNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text[first] < '0' || text[first] > '9') return std::nullopt;
    return vb::CInt(vb::Val(text));
}

}  // namespace dialog_helpers

/*
 * Helpers that build the configuration windows: StartWindow gives a vertical layout owned by the
 * window, and each Add helper creates a widget, places it in that layout and returns it for the
 * caller to keep.
 */
#include "config/config_window.h"

#include <QWidget>
#include <utility>

namespace config_window {

QBoxLayout& StartWindow(QWidget& window, const QString& caption) {
    window.setWindowTitle(caption);
    // Parented to the window, so the window owns the layout and the returned reference lives as
    // long as it does.
    return *new QVBoxLayout(&window);
}

platform::OptionGroup* AddOptions(QBoxLayout& layout, const QString& title,
                                  const std::vector<QString>& captions, std::function<void(int)> onClick) {
    auto* group = new platform::OptionGroup(title, captions);
    group->onClick = std::move(onClick);
    layout.addWidget(group);
    return group;
}

std::vector<QString> NumberedCaptions(const QString& prefix, int count) {
    std::vector<QString> captions;
    // Numbered from 1: prefix "P" and count 3 give "P1", "P2", "P3".
    for (int i = 1; i <= count; ++i) captions.push_back(prefix + QString::number(i));
    return captions;
}

platform::OptionGroup* AddBaudOptions(QBoxLayout& layout, std::function<void(int)> onClick) {
    auto* group =
        AddOptions(layout, "Baud Rate", {"19200 bps", "9600 bps", "4800 bps", "2400 bps", "1200 bps"},
                   std::move(onClick));
    // The first option, 19200 bps, is shown but can never be chosen.
    group->option(0)->setEnabled(false);
    return group;
}

QPushButton* AddSetButton(QBoxLayout& layout, const QString& caption, bool isDefault,
                          std::function<void()> onClick) {
    auto* button = new QPushButton(caption);
    button->setObjectName("cmdSet");
    button->setDefault(isDefault);
    button->setAutoDefault(isDefault);
    // The button is the context object, so the connection and the moved callback go when the
    // button is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [run = std::move(onClick)] { run(); });
    layout.addWidget(button);
    return button;
}

void FixSize(QWidget& window, QBoxLayout& layout) {
    // The window keeps its layout's size and cannot be resized.
    layout.setSizeConstraint(QLayout::SetFixedSize);
    window.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

}  // namespace config_window

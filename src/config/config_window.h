#pragma once
// Layout bricks the configuration windows share: the fixed single border, option frames and a button.
#include <QBoxLayout>
#include <QPushButton>
#include <functional>
#include <vector>

#include "platform/controls.h"

class QWidget;

namespace config_window {

// The window's caption and its layout from top to bottom; the Close box stays.
QBoxLayout& StartWindow(QWidget& window, const QString& caption);
// A frame of options added to a layout; a click stores the index through `onClick`.
platform::OptionGroup* AddOptions(QBoxLayout& layout, const QString& title,
                                  const std::vector<QString>& captions, std::function<void(int)> onClick);
// The captions "<prefix>1" .. "<prefix>n".
std::vector<QString> NumberedCaptions(const QString& prefix, int count);
// The PC speed options, 19200 bit/s first; 19200 is offered only where the window selects it itself.
platform::OptionGroup* AddBaudOptions(QBoxLayout& layout, std::function<void(int)> onClick);
// The window's button, its default one when `isDefault`.
QPushButton* AddSetButton(QBoxLayout& layout, const QString& caption, bool isDefault,
                          std::function<void()> onClick);
// Keeps the size the contents need, without minimise or maximise box.
void FixSize(QWidget& window, QBoxLayout& layout);

}  // namespace config_window

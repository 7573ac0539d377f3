#pragma once
// What a shown message box's text looks like on screen.
#include <QLabel>
#include <QMessageBox>

namespace testing_support {

inline constexpr int kRoomForAnyLine = 100000;

// True when the box's label lays its text out without breaking a line: as high at its width as it would be
// with room for every line.
inline bool NoLineBroken(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label && label->heightForWidth(label->width()) == label->heightForWidth(kRoomForAnyLine);
}

// The height of the box's text with room for every line: it grows with each line the text holds.
inline int LinesHeight(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label ? label->heightForWidth(kRoomForAnyLine) : 0;
}

}  // namespace testing_support

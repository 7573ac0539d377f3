#pragma once
// What a shown message box's text looks like on screen.
#include <QLabel>
#include <QMessageBox>

namespace testing_support {

// True when the box's label lays its text out without breaking a line: as high at its width as it would be
// with room for every line.
inline bool NoLineBroken(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    constexpr int kRoomForAnyLine = 100000;
    return label && label->heightForWidth(label->width()) == label->heightForWidth(kRoomForAnyLine);
}

}  // namespace testing_support

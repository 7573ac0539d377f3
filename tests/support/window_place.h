#pragma once
// Where a shown window stands on the screen, and paths of any length to show in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace testing_support {

inline QRect FreeAreaOfScreen() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window's frame in the middle of the screen's free area; halving an odd width or height leaves
// a pixel to one side.
inline void ExpectCentredOnScreen(const QRect& frame) {
    const QRect area = FreeAreaOfScreen();
    EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), 1)
        << "frame from x " << frame.left() << " to " << frame.right();
    EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())), 1)
        << "frame from y " << frame.top() << " to " << frame.bottom();
}

inline void ExpectCentredOnScreen(const QWidget& window) {
    ExpectCentredOnScreen(window.frameGeometry());
}

// The user drags the shown window's frame there by its title bar: the window system moves it, the program
// does not.
inline void MoveAsTheUser(QWidget& window, QPoint frameAt) {
    window.windowHandle()->setFramePosition(frameAt);
    QCoreApplication::processEvents();
}

// Shown, the window stands where the window system put it: no code of the program set its place (the
// dialog's own placement of a window nobody placed leaves it unset), so a window manager places it by its own
// rules.
inline void ExpectPlacedByTheSystem(const QWidget& window) {
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved)) << "placed by the program";
}

// A path of `length` characters (at least 10), as deep as a field engineer's folders go.
inline std::string DeepPath(size_t length) {
    std::string path = "/home/field-engineer/surveys";
    for (int station = 1; path.size() < length; ++station)
        path += "/station-" + std::to_string(station) + "-north-basin";
    path.resize(length - 4);
    return path + ".log";
}

}  // namespace testing_support

/*
 * Holds the program's single pointer state and mirrors it onto Qt's override cursor.
 */
#include "platform/mouse_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {
namespace {
Pointer gPointer = Pointer::Default;
}

void setMousePointer(Pointer p) {
    // Returning on no change keeps each override push matched by exactly one restore.
    if (p == gPointer) return;
    gPointer = p;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (p == Pointer::Hourglass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

Pointer mousePointer() {
    return gPointer;
}

}  // namespace platform

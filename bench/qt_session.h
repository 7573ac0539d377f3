#pragma once
// What every benchmark runs in: the offscreen platform unless another is asked for, the application object,
// a private settings store, and the program's Qt services.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/qt_platform.h"

namespace bench {

class QtSession {
  public:
    QtSession(int& argc, char** argv) : app_(argc, argv) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store_.path());
    }

  private:
    // Before the application object, which reads it.
    struct OffscreenUnlessAsked {
        OffscreenUnlessAsked() {
            if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    } platform_;
    QApplication app_;
    QTemporaryDir store_;
    platform::QtPlatform services_;
};

}  // namespace bench

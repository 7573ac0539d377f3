#pragma once
// Every real platform service, installed while this lives. Make it after the QApplication, and unload
// the windows before it goes: they hold timers and the serial control.
#include "platform/qt_clock.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_file_dialog.h"
#include "platform/qt_program_ender.h"
#include "platform/qt_serial_control.h"
#include "platform/qt_settings_store.h"

namespace platform {

class QtPlatform {
  public:
    QtPlatform();
    ~QtPlatform();
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

  private:
    QtClock clock_;
    QtDialogs dialogs_;
    QtFileDialogs fileDialogs_;
    QtSettingsStore settings_;
    QtSerialFactory serial_;
    QtProgramEnder ender_;
};

}  // namespace platform

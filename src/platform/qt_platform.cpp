/*
 * Installs each real service on construction and uninstalls them in reverse order on destruction,
 * so no global points at a destroyed member.
 */
#include "platform/qt_platform.h"

namespace platform {

QtPlatform::QtPlatform() {
    setClock(&clock_);
    setDialogs(&dialogs_);
    setFileDialogs(&fileDialogs_);
    setSettingsStore(&settings_);
    setSerialFactory(&serial_);
    setProgramEnder(&ender_);
}

QtPlatform::~QtPlatform() {
    setProgramEnder(nullptr);
    setSerialFactory(nullptr);
    setSettingsStore(nullptr);
    setFileDialogs(nullptr);
    setDialogs(nullptr);
    setClock(nullptr);
}

}  // namespace platform

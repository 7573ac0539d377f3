#include "platform_fixture.h"

#include <QDir>

#include "link/link_events.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "platform/form.h"
#include "platform/mouse_pointer.h"
#include "shell/shell_link_events.h"

namespace testing_support {

PlatformFixture::PlatformFixture() : previousFolder_(QDir::currentPath()) {
    QDir::setCurrent(workFolder_.path());
    platform::setClock(&clock);
    platform::setDialogs(&dialogs);
    platform::setFileDialogs(&fileDialogs);
    platform::setSettingsStore(&settings);
    platform::setProgramEnder(&ender);
    platform::setMousePointer(platform::Pointer::Default);
    InstallShellLinkEvents();
    ResetSharedState();
}

PlatformFixture::~PlatformFixture() {
    // Windows hold timers and serial controls that need the clock: they go first.
    platform::FormRegistry::instance().resetAll();
    open_files::CloseAll();
    platform::setMousePointer(platform::Pointer::Default);
    setLinkEvents(nullptr);
    platform::setClock(nullptr);
    platform::setDialogs(nullptr);
    platform::setFileDialogs(nullptr);
    platform::setSettingsStore(nullptr);
    platform::setProgramEnder(nullptr);
    QDir::setCurrent(previousFolder_);
}

}  // namespace testing_support

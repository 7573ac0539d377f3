#include "platform_fixture.h"

#include "link/shared_state.h"
#include "platform/form.h"
#include "platform/mouse_pointer.h"

namespace testing_support {

PlatformFixture::PlatformFixture() {
    platform::setClock(&clock);
    platform::setDialogs(&dialogs);
    platform::setSettingsStore(&settings);
    platform::setProgramEnder(&ender);
    platform::setMousePointer(platform::Pointer::Default);
    ResetSharedState();
}

PlatformFixture::~PlatformFixture() {
    // Windows hold timers and serial controls that need the clock: they go first.
    platform::FormRegistry::instance().resetAll();
    platform::setMousePointer(platform::Pointer::Default);
    platform::setClock(nullptr);
    platform::setDialogs(nullptr);
    platform::setSettingsStore(nullptr);
    platform::setProgramEnder(nullptr);
}

}  // namespace testing_support

// A window's Close box changed while it runs modally in Qt's own modal run: the window stays up and modal,
// every close is refused while the box is off, and the run ends only at the user's close.
#include "platform/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "modal_session.h"
#include "platform/qt_dialogs.h"

namespace {

using testing_support::ModalSession;
using testing_support::ModalStep;

// Sends only a key press, no release, and sendEvent delivers it synchronously, so the window has
// handled the key before press returns.
void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&window, &event);
}

// Each case pairs a way of setting the window's flags before it loads with a way of switching its
// close box off and on; PrintTo reports the case under its name.
struct CloseBoxCase {
    const char* name;
    std::function<void(platform::Form&)> look;  // the window's design flags
    // Takes true to show the box; the DisableCloseButton cases pass the negation, since that call
    // takes whether to disable.
    std::function<void(platform::Form&, bool)> enable;
};

void PrintTo(const CloseBoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Installs the Qt dialogs for the length of one test and clears them in the destructor, so
// ShowModal runs Qt's own modal run and no later test finds them still set.
class CloseBoxWhileModal : public ::testing::TestWithParam<CloseBoxCase> {
  protected:
    CloseBoxWhileModal() { platform::setDialogs(&qt); }
    ~CloseBoxWhileModal() override { platform::setDialogs(nullptr); }

    platform::QtDialogs qt;
};

TEST_P(CloseBoxWhileModal, WindowStaysUpAndModalAndRefusesEveryCloseUntilTheBoxIsBack) {
    const CloseBoxCase& c = GetParam();
    platform::Form form("frmTest");
    // The case's flags are set before load; the steps below then change them on a window that is
    // already loaded.
    c.look(form);
    form.load();
    // The platform window was told, not re-created.
    const auto told = [&form] {
        // Compares the platform window's flags with the widget's own; false while there is no
        // platform window at all.
        return form.windowHandle() && form.windowHandle()->flags() == form.windowFlags();
    };
    // Results are recorded inside the steps, which run during the modal run, and checked only
    // after ShowModal returns.
    bool offShown = false, refusedAll = false, onShown = false;
    ModalSession session("frmTest",
                         {{"Close box off",
                           [&] {
                               c.enable(form, false);
                               // The title hint must be present after the box goes off, also in
                               // the case whose setup flags left it out.
                               offShown = !form.closeBoxEnabled() &&
                                          !form.windowFlags().testFlag(Qt::WindowCloseButtonHint) &&
                                          form.windowFlags().testFlag(Qt::WindowTitleHint) && told();
                           }},
                          {"Close box, Alt+F4 and Esc",
                           [&] {
                               // Three separate ways of closing, and none may unload or hide the
                               // window while its close box is off.
                               form.close();
                               press(form, Qt::Key_F4, Qt::AltModifier);
                               press(form, Qt::Key_Escape);
                               refusedAll = form.isLoaded() && form.isVisible();
                           }},
                          {"Close box back",
                           [&] {
                               c.enable(form, true);
                               onShown = form.closeBoxEnabled() &&
                                         form.windowFlags().testFlag(Qt::WindowCloseButtonHint) && told();
                           }},
                          {"Close box", [&] { form.close(); }}});

    // Blocks until the modal run ends, so every step has run by the next line.
    form.ShowModal();

    EXPECT_EQ(session.lapses(), std::vector<std::string>{});
    EXPECT_TRUE(offShown);
    EXPECT_TRUE(refusedAll);
    EXPECT_TRUE(onShown);
    // A close that ends the modal run hides the window and also unloads it.
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Looks, CloseBoxWhileModal,
    ::testing::Values(CloseBoxCase{"PlainDialogThroughDisableCloseButton", [](platform::Form&) {},
                                   [](platform::Form& f, bool on) { platform::DisableCloseButton(f, !on); }},
                      CloseBoxCase{"WithoutTitleHintThroughDisableCloseButton",
                                   [](platform::Form& f) {
                                       // Replaces every flag: a dialog with its customize and
                                       // close-button hints but no title hint.
                                       f.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint |
                                                        Qt::WindowCloseButtonHint);
                                   },
                                   [](platform::Form& f, bool on) { platform::DisableCloseButton(f, !on); }},
                      CloseBoxCase{"FixedDialogLookThroughSetCloseBoxEnabled",
                                   [](platform::Form& f) { platform::UseFixedDialogLook(f, "Fixed"); },
                                   [](platform::Form& f, bool on) { f.setCloseBoxEnabled(on); }}),
    testing_support::CaseName());

}  // namespace

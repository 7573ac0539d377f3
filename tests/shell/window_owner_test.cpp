// Every window the program shows besides the main window is owned by it, so the window manager keeps it in
// front of the main window; it still opens where it opened without an owner, and it is wide enough for its
// caption. Message boxes size themselves, and are widened the same way.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "case_name.h"
#include "config/frm_adv_config.h"
#include "config/frm_comm.h"
#include "config/frm_config.h"
#include "config/frm_pc_config.h"
#include "config/frm_range_units.h"
#include "config/frm_speed.h"
#include "config/register_read.h"
#include "link/shared_state.h"
#include "operations/frm_auto_con_res.h"
#include "operations/frm_auto_config.h"
#include "operations/frm_noise.h"
#include "operations/frm_ping_test.h"
#include "planner/frm_batt_calc.h"
#include "platform/form.h"
#include "platform/qt_dialogs.h"
#include "release/frm_fsk_cmd.h"
#include "release/frm_range.h"
#include "release/frm_release.h"
#include "release/frm_release_confirm.h"
#include "shell/frm_aboutx.h"
#include "shell/frm_exit.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_dling.h"
#include "transfer/frm_emptydatalogger.h"
#include "transfer/frm_upload.h"
#include "transfer/frm_upload_abort.h"
#include "transfer/frm_waiting.h"

namespace {

// The caption's width in the window's own font, with the room of the title bar's icon, boxes and frame.
int CaptionNeeds(const QWidget& window) {
    return QFontMetrics(window.font()).horizontalAdvance(window.windowTitle()) + platform::kTitleBarRoom;
}

struct WindowRow {
    const char* name;
    // Loads the window as the program has it before it shows it.
    std::function<platform::Form&()> load;
    bool hasTitleBar = true;
    // Centred on the window it was opened from (here the main window) rather than on the screen.
    bool centredOnOpener = false;
};

void PrintTo(const WindowRow& row, std::ostream* os) {
    *os << row.name;
}

template <class F>
std::function<platform::Form&()> Plain(F& (*accessor)()) {
    return [accessor]() -> platform::Form& { return accessor(); };
}

std::function<platform::Form&()> RegisterDialog(int target) {
    return [target]() -> platform::Form& {
        gConfigTarget = static_cast<int16_t>(target);
        return frmConfig();
    };
}

std::function<platform::Form&()> SerialWindow(int target) {
    return [target]() -> platform::Form& {
        gConfigTarget = static_cast<int16_t>(target);
        return frmPCConfig();
    };
}

// Halving a width or height, and a rectangle's centre, round either way.
void ExpectCentreAt(QPoint at, QPoint centre) {
    EXPECT_LE(std::abs(at.x() - centre.x()), 2) << "centre " << at.x() << "," << at.y();
    EXPECT_LE(std::abs(at.y() - centre.y()), 2) << "centre " << at.x() << "," << at.y();
}

void ExpectCentredOn(const QWidget& window, QPoint centre) {
    ExpectCentreAt(window.geometry().center(), centre);
}

QPoint ScreenCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

class MainWindowShown : public testing_support::SimFixture {
  protected:
    MainWindowShown() {
        linkAfterStartUp();
        // Out of the screen's middle, so a window centred on it rather than on the screen shows.
        frmMain().Show();
        frmMain().move(0, 0);
        frmMain().activateWindow();
        QApplication::processEvents();
    }
};

class WindowOwner : public MainWindowShown, public ::testing::WithParamInterface<WindowRow> {};

QStringList gOwnerWarnings;

TEST_F(MainWindowShown, HasNoOwnerAndIsNotOfferedItself) {
    gOwnerWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains(QStringLiteral("transient parent"))) gOwnerWarnings << text;
        });
    frmMain().hide();
    frmMain().Show();
    qInstallMessageHandler(previous);

    ASSERT_NE(frmMain().windowHandle(), nullptr);
    EXPECT_EQ(frmMain().windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(gOwnerWarnings, QStringList{});
}

TEST_P(WindowOwner, IsOwnedByTheMainWindowOpensWhereItDidAndShowsItsWholeCaption) {
    const WindowRow& row = GetParam();
    platform::Form& window = row.load();
    ASSERT_TRUE(window.isLoaded());
    const QPoint opener = frmMain().frameGeometry().center();
    window.Show();
    ASSERT_TRUE(window.isVisible());

    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), frmMain().windowHandle());
    ExpectCentredOn(window, row.centredOnOpener ? opener : ScreenCentre());
    if (row.hasTitleBar) {
        EXPECT_GE(window.width(), CaptionNeeds(window)) << window.windowTitle().toStdString();
    }

    // Shown again, it is owned again and opens at the same place.
    window.hide();
    window.Show();
    EXPECT_EQ(window.windowHandle()->transientParent(), frmMain().windowHandle());
    ExpectCentredOn(window, row.centredOnOpener ? opener : ScreenCentre());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowOwner,
    ::testing::Values(
        WindowRow{"frmAboutx", Plain(frmAboutx), false}, WindowRow{"frmAdvConfig", Plain(frmAdvConfig)},
        WindowRow{"frmAutoConfig", Plain(frmAutoConfig)}, WindowRow{"frmAutoConRes", Plain(frmAutoConRes)},
        WindowRow{"frmBattCalc", Plain(frmBattCalc)}, WindowRow{"frmComm", Plain(frmComm)},
        WindowRow{"frmConfigLocal", RegisterDialog(config::kLocalTarget)},
        WindowRow{"frmConfigRemote", RegisterDialog(config::kRemoteTarget)},
        WindowRow{"frmConfigPredeployment", RegisterDialog(config::kPredeploymentTarget)},
        WindowRow{"frmDLing", Plain(frmDLing)}, WindowRow{"frmDLTime", Plain(frmDLTime)},
        WindowRow{"frmEmptydatalogger", Plain(frmEmptydatalogger)}, WindowRow{"FrmExit", Plain(frmExit)},
        WindowRow{"frmFSKCmd", Plain(frmFSKCmd), true, true}, WindowRow{"frmIDSelect", Plain(frmIDSelect)},
        WindowRow{"frmNoise", Plain(frmNoise)}, WindowRow{"frmNoLocal", Plain(frmNoLocal)},
        WindowRow{"frmNoRemote", Plain(frmNoRemote)},
        WindowRow{"frmPCConfigLive", SerialWindow(config::kPredeploymentTarget)},
        WindowRow{"frmPCConfigEditOnly", SerialWindow(config::kRemoteTarget)},
        WindowRow{"frmPingTest", Plain(frmPingTest)}, WindowRow{"frmRange", Plain(frmRange)},
        WindowRow{"frmRangeUnits", Plain(frmRangeUnits)}, WindowRow{"frmRelease", Plain(frmRelease)},
        WindowRow{"frmReleaseConfirm", Plain(frmReleaseConfirm)}, WindowRow{"frmRemote", Plain(frmRemote)},
        WindowRow{"frmRetry", Plain(frmRetry)}, WindowRow{"frmSpeed", Plain(frmSpeed)},
        WindowRow{"frmUpload", Plain(frmUpload)}, WindowRow{"frmUploadAbort", Plain(frmUploadAbort)},
        WindowRow{"frmWaiting", Plain(frmWaiting)}),
    testing_support::CaseName());

// The box that ends a datalogger download says only "Download Complete": the box, sized to that text, would
// cut its caption.
TEST(CaptionedMessageBox, ShortTextWidensTheBoxToItsCaptionAroundTheScreensMiddle) {
    platform::QtDialogs dialogs;
    int width = 0, needs = 0;
    QPoint centre;
    QTimer::singleShot(10, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        needs = CaptionNeeds(*box);
        centre = box->geometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.messageBox("Download Complete", platform::vbOKOnly, platform::kProgramTitle);
    EXPECT_GE(width, needs);
    ExpectCentreAt(centre, ScreenCentre());
}

}  // namespace

// The program: the real platform services, then the start-up, then the main window's life.
#include <QApplication>
#include <QThread>
#include <QTimer>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/modes.h"
#include "platform/form.h"
#include "platform/qt_application.h"
#include "platform/qt_platform.h"
#include "shell/frm_main.h"
#include "shell/frm_splash.h"
#include "shell/shell_link_events.h"

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace {

// How often the top-level loop looks whether the main window is gone.
constexpr int kEndWatchMs = 100;

// The system asks the program to end: the main window closes as when the desktop logs out, and once it
// has closed the program ends there, even when the request came in the middle of an operation (the
// operation would otherwise go on talking to a closed port). Asked again while that close still runs (or
// before there is a main window), the program ends at once.
void onTerminationRequest() {
    static bool closing = false;
    if (closing || !frmMainLoaded()) platform::EndProgram();
    closing = true;
    const bool closed = frmMain().Unload(platform::vbAppWindows);
    closing = false;
    if (closed) platform::EndProgram();
}

// A failure that cut an operation short ended it: a close the user asked for during it runs now. One
// caught inside a wait leaves that wait's operation going on.
void afterFailure() {
    if (frmMainLoaded()) CarryOutHeldActions();
}

// Runs the event loop until the main window has been unloaded.
void runUntilMainWindowUnloaded() {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        // Left from the top level only, so a box or modal window still open finishes its own run first.
        if (!frmMainLoaded() && QThread::currentThread()->loopLevel() <= 1) QCoreApplication::exit(0);
    });
    watch.start(kEndWatchMs);
    QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    platform::QtPlatform services;
    platform::addEndCleanup(CloseCommPortIfOpen);
    InstallShellLinkEvents();

    platform::TerminationRequests requests(onTerminationRequest);
#if QT_CONFIG(sessionmanager)
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [](QSessionManager&) { onTerminationRequest(); });
#endif

    platform::setAfterFailure(afterFailure);
    platform::RunReported([] {
        StartProgram();
        return true;
    });
    if (frmMainLoaded()) runUntilMainWindowUnloaded();

    // Windows own timers, and the link its serial control: they need the services and the application.
    platform::FormRegistry::instance().resetAll();
    return 0;
}

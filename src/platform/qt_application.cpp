/*
 * Routes every Qt event dispatch through RunReported, which turns an escaping exception into a
 * console line and a message box, then runs the action given to setAfterFailure. ProgramEnded is
 * rethrown at each catch, so an ending passes through both the dispatch and the report of a
 * failure.
 */
#include "platform/qt_application.h"

#include <cstdio>
#include <exception>
#include <string>
#include <typeinfo>

#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "platform/scoped_flag.h"
#include "platform/serial_control.h"

namespace platform {
namespace {

std::function<void()>& afterFailure() {
    // Held in a function static so it exists on first use, whatever the initialisation order.
    static std::function<void()> action;
    return action;
}

void report(const std::string& what, const char* detail) {
    std::fprintf(stderr, "KestrovinPC: %s (%s)\n", what.c_str(), detail);
    try {
        MsgBox(what, vbExclamation);
    } catch (const ProgramEnded&) {
        // A box whose handling ends the program must end it, not be reported as a box that failed.
        throw;
    } catch (const std::exception& e) {  // no box can be shown: the console has it
        std::fprintf(stderr, "KestrovinPC: the failure could not be shown: %s\n", e.what());
    }
}

}  // namespace

bool RunReported(const std::function<bool()>& dispatch) {
    try {
        return dispatch();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const SerialError& e) {
        report(std::string("Serial port error: ") + e.what(), "serial control");
    } catch (const std::exception& e) {
        report(std::string("Program error: ") + e.what(), typeid(e).name());
    } catch (...) {
        report("Program error: unknown failure", "not a standard exception");
    }
    // A failure of the follow-up itself is reported too, but starts no second follow-up.
    static bool following = false;
    if (afterFailure() && !following) {
        const ScopedFlag scope(following);
        RunReported([] {
            afterFailure()();
            return true;
        });
    }
    // False tells the caller, and Qt through notify, that the event was not handled.
    return false;
}

void setAfterFailure(std::function<void()> action) {
    afterFailure() = std::move(action);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return RunReported([&] { return QApplication::notify(receiver, event); });
}

}  // namespace platform

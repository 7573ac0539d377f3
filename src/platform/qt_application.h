#pragma once
// The application object: no exception a window handler lets out reaches the event loop unreported.
#include <QApplication>
#include <functional>

namespace platform {

// Runs one dispatch. An exception from it is reported, a box saying what failed ("Serial port error: "
// and the reason for the serial control's failures) and the detail on the console, then `afterFailure`
// runs; false is returned. Ending the program is no failure and passes through.
bool RunReported(const std::function<bool()>& dispatch);

// What the program does once a failure was reported (it may go on, or end its run in order).
void setAfterFailure(std::function<void()> action);

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform

#include "platform/qt_clock.h"

#include <QCoreApplication>
#include <QTime>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class QtTimerEngine : public TimerEngine {
  public:
    explicit QtTimerEngine(std::function<void()> fire) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(fire));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }

  private:
    QTimer timer_;
};

}  // namespace

QtClock::QtClock() {
    elapsed_.start();
    // Only there to wake the event loop: a wait loop then looks at the port again.
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
}

double QtClock::monotonic() const {
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
}

double QtClock::timeOfDay() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void QtClock::doEvents() {
    // Handles whatever is pending; when nothing is, blocks until the next event (a byte from the serial
    // port is one) or the tick, so a polling wait neither spins a core nor misses an arrival.
    tick_.start(kTickMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtClock::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtClock::sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::unique_ptr<TimerEngine> QtClock::makeTimer(std::function<void()> fire) {
    return std::make_unique<QtTimerEngine>(std::move(fire));
}

}  // namespace platform

#pragma once
// The real clock: wall time, Qt's event loop and Qt timers. Needs a QCoreApplication.
#include <QElapsedTimer>
#include <QTimer>

#include "platform/clock.h"

namespace platform {

class QtClock : public Clock {
  public:
    // The longest one doEvents sleeps when nothing happens; a serial arrival wakes it at once.
    static constexpr int kTickMs = 10;

    QtClock();

    double monotonic() const override;
    double timeOfDay() const override;
    void doEvents() override;
    void processEvents() override;
    void sleep(double seconds) override;
    std::unique_ptr<TimerEngine> makeTimer(std::function<void()> fire) override;

  private:
    QElapsedTimer elapsed_;
    QTimer tick_;
};

}  // namespace platform

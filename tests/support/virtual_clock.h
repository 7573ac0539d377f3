#pragma once
// A clock for tests: time moves only when the program waits (doEvents, Sleep) or the test advances it,
// so multi-second modem time-outs cost nothing and a test can act at an exact moment.
#include <functional>
#include <map>
#include <memory>

#include "platform/clock.h"

namespace testing_support {

class VirtualClock : public platform::Clock {
  public:
    // The tick by which one doEvents moves time when nothing falls due sooner.
    static constexpr double kTick = 0.005;

    explicit VirtualClock(double startTimeOfDay = 12 * 3600.0);

    double monotonic() const override { return now_; }
    double timeOfDay() const override;
    void doEvents() override;
    // Runs what is due now; time stands still.
    void processEvents() override;
    void sleep(double seconds) override;
    std::unique_ptr<platform::TimerEngine> makeTimer(std::function<void()> fire) override;

    // Runs due timers and actions while moving time forward by `seconds`.
    void advance(double seconds);
    // Runs `action` once, from the first doEvents or advance that reaches time `t`.
    void at(double t, std::function<void()> action);
    void after(double dt, std::function<void()> action) { at(now_ + dt, std::move(action)); }
    // How many doEvents calls ran (a wait that never processes events shows here).
    long doEventsCalls() const { return doEventsCalls_; }
    // Runs `hook` at the end of every doEvents, as a user's input would come in: a test that acts inside
    // whichever wait runs, without knowing its time.
    void onEachDoEvents(std::function<void()> hook) { doEventsHook_ = std::move(hook); }

  private:
    struct TimerEntry;
    class Engine;
    double nextDue() const;
    void runDue();

    double now_ = 0;
    double startTimeOfDay_;
    long doEventsCalls_ = 0;
    std::function<void()> doEventsHook_;
    long nextId_ = 0;
    std::multimap<double, std::pair<long, std::function<void()>>> actions_;
    std::map<long, TimerEntry*> timers_;
};

}  // namespace testing_support

/*
 * Keeps virtual time as a number that moves only in doEvents, sleep and advance. Each timer's
 * Engine registers its entry in timers_ by id for as long as the Engine lives. One-shot actions
 * wait in a multimap ordered by due time. nextDue finds the earliest armed timer or action, and
 * runDue fires whatever is due, one item at a time.
 */
#include "virtual_clock.h"

#include <cmath>
#include <limits>

namespace testing_support {

struct VirtualClock::TimerEntry {
    std::function<void()> fire;
    bool armed = false;
    double due = 0;
    int interval = 0;
};

class VirtualClock::Engine : public platform::TimerEngine {
  public:
    Engine(VirtualClock& clock, long id, std::function<void()> fire) : clock_(clock), id_(id) {
        entry_.fire = std::move(fire);
        // The map points into this Engine and is erased in its destructor, so runDue never reaches
        // a destroyed timer.
        clock_.timers_[id_] = &entry_;
    }
    ~Engine() override { clock_.timers_.erase(id_); }
    void start(int intervalMs) override {
        entry_.armed = true;
        entry_.interval = intervalMs;
        // Starting re-bases on now: start(200) at t = 1.0 is due at 1.2.
        entry_.due = clock_.now_ + intervalMs / 1000.0;
    }
    void stop() override { entry_.armed = false; }

  private:
    VirtualClock& clock_;
    long id_;
    TimerEntry entry_;
};

VirtualClock::VirtualClock(double startTimeOfDay) : startTimeOfDay_(startTimeOfDay) {}

double VirtualClock::timeOfDay() const {
    // Wraps at midnight: from noon (43200), 50000 s later reads 6800.
    return std::fmod(startTimeOfDay_ + now_, 86400.0);
}

std::unique_ptr<platform::TimerEngine> VirtualClock::makeTimer(std::function<void()> fire) {
    return std::make_unique<Engine>(*this, nextId_++, std::move(fire));
}

void VirtualClock::at(double t, std::function<void()> action) {
    actions_.emplace(t, std::make_pair(nextId_++, std::move(action)));
}

double VirtualClock::nextDue() const {
    double due = std::numeric_limits<double>::infinity();
    if (!actions_.empty()) due = actions_.begin()->first;
    for (const auto& [id, t] : timers_)
        if (t->armed) due = std::min(due, t->due);
    return due;
}

void VirtualClock::runDue() {
    // One due item at a time: a handler may wait (nesting doEvents) or re-arm timers.
    for (;;) {
        // The 1e-9 slack lets a time reached by summed ticks count as due despite rounding.
        if (!actions_.empty() && actions_.begin()->first <= now_ + 1e-9) {
            // Removed before it runs, so a nested doEvents inside the action cannot run it again.
            auto node = actions_.extract(actions_.begin());
            node.mapped().second();
            continue;
        }
        TimerEntry* due = nullptr;
        for (auto& [id, t] : timers_)
            if (t->armed && t->due <= now_ + 1e-9 && (!due || t->due < due->due)) due = t;
        if (!due) return;
        // Re-armed before firing, one interval after its last due time. A timer that fell behind
        // jumps to now plus one interval instead of firing repeatedly to catch up. Example: 100
        // ms, due 1.0, now 1.35 gives 1.1, which is not later than now, so due becomes 1.45.
        due->due += due->interval / 1000.0;
        if (due->due <= now_) due->due = now_ + due->interval / 1000.0;
        due->fire();
    }
}

void VirtualClock::doEvents() {
    ++doEventsCalls_;
    // At most one tick, less if something falls due sooner, and never backwards. From now 2.0, an
    // item due at 2.002 gives 2.002; nothing due gives 2.005.
    now_ = std::min(now_ + kTick, std::max(now_, nextDue()));
    runDue();
    if (doEventsHook_) doEventsHook_();
}

void VirtualClock::processEvents() {
    runDue();
}

void VirtualClock::sleep(double seconds) {
    // A zero or negative sleep leaves time unchanged and runs nothing.
    if (seconds > 0) now_ += seconds;
}

void VirtualClock::advance(double seconds) {
    const double end = now_ + seconds;
    while (now_ < end - 1e-12) {
        // Same stepping as doEvents, but capped at end, so time stops exactly there.
        now_ = std::min({now_ + kTick, end, std::max(now_, nextDue())});
        runDue();
    }
    // Also runs items due at exactly end, and everything due now when seconds is zero.
    runDue();
}

}  // namespace testing_support

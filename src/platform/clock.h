#pragma once
// Time and event processing. Every wait in the program goes through the active Clock, so tests can swap
// in a virtual one and a 20 s modem time-out costs nothing.
#include <functional>
#include <memory>

namespace platform {

// One running timer as the clock drives it; the Timer class below is what the program uses.
class TimerEngine {
  public:
    virtual ~TimerEngine() = default;
    virtual void start(int intervalMs) = 0;  // (re)starts counting the interval from now
    virtual void stop() = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds on a clock that never jumps or wraps; every wait measures its duration on it.
    virtual double monotonic() const = 0;
    // Seconds since midnight of the local time of day, for time stamps only.
    virtual double timeOfDay() const = 0;
    // Processes pending window events, then sleeps until the next event or a short tick (never spins).
    virtual void doEvents() = 0;
    // Processes pending window events and returns at once, also when there were none.
    virtual void processEvents() = 0;
    // Pauses without processing window events.
    virtual void sleep(double seconds) = 0;
    virtual std::unique_ptr<TimerEngine> makeTimer(std::function<void()> fire) = 0;
};

Clock& clock();
void setClock(Clock* clock);

// Shorthands the modem code reads best with.
inline void DoEvents() {
    clock().doEvents();
}
inline void ProcessEvents() {
    clock().processEvents();
}
inline void Sleep(int milliseconds) {
    clock().sleep(milliseconds / 1000.0);
}

// A window timer: interval and enabled, firing inside nested waits and under modal windows. A tick that
// arrives while the previous tick's handler still runs (it may wait on the modem) is dropped.
class Timer {
  public:
    explicit Timer(std::function<void()> onTick, int intervalMs = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

  private:
    void fire();
    void apply();

    std::function<void()> onTick_;
    int interval_;
    bool enabled_ = false;
    bool running_ = false;
    std::unique_ptr<TimerEngine> engine_;
};

}  // namespace platform

/*
 * Keeps the one installed Clock that clock() returns, and builds each Timer on an engine made by
 * that clock. A Timer's interval and enabled flag both feed apply(), which starts or stops the
 * engine; fire() runs the handler.
 */
#include "platform/clock.h"

#include <stdexcept>

namespace platform {
namespace {
Clock* gClock = nullptr;
}

Clock& clock() {
    if (!gClock) throw std::logic_error("no clock installed");
    return *gClock;
}

void setClock(Clock* c) {
    gClock = c;
}

// A clock must be installed before any Timer is built, or clock() throws here.
Timer::Timer(std::function<void()> onTick, int intervalMs)
    : onTick_(std::move(onTick)), interval_(intervalMs), engine_(clock().makeTimer([this] { fire(); })) {}

Timer::~Timer() = default;

void Timer::setInterval(int ms) {
    interval_ = ms;
    apply();
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    apply();
}

void Timer::apply() {
    // An interval of zero or less stops the engine even while enabled.
    if (enabled_ && interval_ > 0)
        engine_->start(interval_);
    else
        engine_->stop();
}

void Timer::fire() {
    if (running_ || !enabled_) return;
    running_ = true;
    // Clears running_ also when onTick_ throws, so later ticks still run.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    onTick_();
}

}  // namespace platform

/*
 * Plays a serial port from a timetable. Bytes scheduled with arriveAt become readable once the
 * installed clock reaches their time, and each write is stamped with the clock's time.
 */
#include "scripted_serial.h"

#include "platform/clock.h"
#include "platform/form.h"

namespace testing_support {

void ScriptedSerial::arriveAt(double t, const std::string& bytes) {
    arrivals_.emplace(t, bytes);
}

std::string ScriptedSerial::written() const {
    std::string all;
    for (const Write& w : writes_) all += w.bytes;
    return all;
}

void ScriptedSerial::openDevice() {
    // The flag clears as it fires, so only the next opening fails; a failed opening is not counted
    // in opens_.
    if (failNextOpen_) {
        failNextOpen_ = false;
        throw platform::SerialError("the port is busy");
    }
    ++opens_;
}

std::string ScriptedSerial::readAvailable() {
    const double now = platform::clock().monotonic();
    std::string arrived;
    auto it = arrivals_.begin();
    // Everything due by now comes back at once, in time order, with equal times in the order they
    // were scheduled. Example: arrivals at 1.0 and 2.0 read at 1.5 give only the first; the second
    // stays queued.
    for (; it != arrivals_.end() && it->first <= now; ++it) arrived += it->second;
    arrivals_.erase(arrivals_.begin(), it);
    return arrived;
}

void ScriptedSerial::writeBytes(const std::string& bytes) {
    writes_.push_back({platform::clock().monotonic(), bytes});
}

std::unique_ptr<platform::SerialControl> ScriptedSerialFactory::create() {
    auto control = std::make_unique<ScriptedSerial>();
    // last_ does not own the control; the caller of create does.
    last_ = control.get();
    return control;
}

ScriptedSerialFixture::ScriptedSerialFixture() {
    platform::setSerialFactory(&serials);
}

ScriptedSerialFixture::~ScriptedSerialFixture() {
    // The windows own the controls the factory made: they go before it does.
    platform::FormRegistry::instance().resetAll();
    platform::setSerialFactory(nullptr);
}

}  // namespace testing_support

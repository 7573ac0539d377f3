#include "platform/attempt_loop.h"

#include <utility>

namespace platform {

void AttemptLoop::run(std::function<void()> attempt) {
    pending_ = std::move(attempt);
    if (running_) return;
    running_ = true;
    // Also when the program ends inside an attempt: a later run starts from an empty loop.
    struct Reset {
        AttemptLoop& loop;
        ~Reset() {
            loop.running_ = false;
            loop.pending_ = nullptr;
        }
    } reset{*this};
    while (pending_) std::exchange(pending_, nullptr)();
}

}  // namespace platform

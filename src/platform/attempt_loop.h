#pragma once
#include <functional>

namespace platform {

// Runs the attempt a window's button chose once that window has closed. An attempt that opens the
// same window again, and gets another choice from it, only queues that choice: the loop already
// running takes it when the attempt has returned. The user still sees window, attempt, window again,
// while retry after retry no longer nests one attempt inside the previous one.
class AttemptLoop {
  public:
    void run(std::function<void()> attempt);

  private:
    std::function<void()> pending_;
    bool running_ = false;
};

}  // namespace platform

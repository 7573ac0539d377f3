#pragma once
// Ending the real program, and hearing the system ask it to end.
#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/program_end.h"

namespace platform {

// Exits the process at once: stdio flushed, no destructors, no window handlers.
class QtProgramEnder : public ProgramEnder {
  public:
    [[noreturn]] void terminate() override;
};

// SIGTERM and SIGINT, delivered on the user-interface thread: `onRequest` runs from the event loop.
// The previous handlers come back when this goes.
class TerminationRequests {
  public:
    explicit TerminationRequests(std::function<void()> onRequest);
    ~TerminationRequests();
    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

  private:
    void drain();

    std::function<void()> onRequest_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform

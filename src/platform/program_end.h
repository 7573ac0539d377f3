#pragma once
// Ending the program at once: open files and the port are closed, no window handler runs.
#include <functional>
#include <stdexcept>

namespace platform {

class ProgramEnder {
  public:
    virtual ~ProgramEnder() = default;
    // Never returns: the real one exits the process, the test one throws ProgramEnded.
    [[noreturn]] virtual void terminate() = 0;
};

// Thrown by the test ender so a test sees the end without its process ending.
class ProgramEnded : public std::runtime_error {
  public:
    ProgramEnded() : std::runtime_error("program ended") {}
};

ProgramEnder& programEnder();
void setProgramEnder(ProgramEnder* ender);

// Cleanups run by EndProgram (close files, close the port); registered by their owners.
// Returns an id for removeEndCleanup.
int addEndCleanup(std::function<void()> cleanup);
void removeEndCleanup(int id);

[[noreturn]] void EndProgram();

}  // namespace platform

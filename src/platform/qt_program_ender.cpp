/*
 * Exits the process with _Exit after flushing stdio, and turns SIGTERM and SIGINT into a call on
 * the event loop: the handler writes a byte to a self-pipe, and a notifier on its read end runs
 * drain.
 */
#include "platform/qt_program_ender.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The self-pipe: the signal handler may only write to it; the event loop reads it.
int gPipe[2] = {-1, -1};
struct sigaction gPrevious[std::size(kSignals)];

extern "C" void onSignal(int) {
    // errno is restored so the interrupted code sees its own value.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void QtProgramEnder::terminate() {
    std::fflush(nullptr);
    std::_Exit(0);
}

TerminationRequests::TerminationRequests(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
    // The pipe and saved handlers are file-level, so only one instance may live at a time.
    if (gPipe[0] >= 0) throw std::logic_error("termination requests are already watched");
    // Non-blocking, so a full pipe drops a byte rather than stalling the handler, and drain's read
    // loop ends once the pipe is empty.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for termination signals");
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { drain(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

TerminationRequests::~TerminationRequests() {
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    notifier_.reset();
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void TerminationRequests::drain() {
    char bytes[16];
    bool requested = false;
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) requested = true;
    // Signals queued before a drain give one onRequest call.
    if (requested) onRequest_();
}

}  // namespace platform

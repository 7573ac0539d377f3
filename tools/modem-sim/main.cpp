// modem-sim: the simulated local modem, with a remote unit behind it, on a pseudo-terminal in real time, so
// that the program can be run against it through an ordinary serial device path.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modem-sim/scenario.h"
#include "modem-sim/sim_modem.h"

namespace {

// The longest wait: how soon the program opening the port is noticed, and the wait when nothing is due.
constexpr int kIdleMs = 20;

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

void catchSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int fail(const std::string& what) {
    std::fprintf(stderr, "modem-sim: %s: %s\n", what.c_str(), std::strerror(errno));
    return 1;
}

// The slave starts raw at 9600 bit/s, as the modem's serial word has it; the program sets its own mode.
bool makeRaw(const std::string& slave) {
    const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    termios mode{};
    const bool ok = ::tcgetattr(fd, &mode) == 0 && (::cfmakeraw(&mode), ::cfsetspeed(&mode, B9600) == 0) &&
                    ::tcsetattr(fd, TCSANOW, &mode) == 0;
    ::close(fd);
    return ok;
}

// PATH becomes a link to the slave. A link left by an earlier run is replaced; any other file is not touched.
bool makeLink(const std::string& link, const std::string& target) {
    struct stat info {};
    if (::lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            errno = EEXIST;
            return false;
        }
        ::unlink(link.c_str());
    }
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

void removeLink(const std::string& link, const std::string& target) {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n > 0 && std::string(buffer.data(), static_cast<size_t>(n)) == target) ::unlink(link.c_str());
}

// The program has the slave open: no hang-up on the master, or data it wrote before it closed.
bool slaveOpen(int master) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return false;
    return (p.revents & POLLHUP) == 0 || (p.revents & POLLIN) != 0;
}

std::string readSome(int fd) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// What the program's side cannot take at once is lost, as on a line without flow control.
void writeOut(int master, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// True while standard input is open (or not watched).
bool stdinOpen(const pollfd& in) {
    if (in.fd < 0 || (in.revents & (POLLIN | POLLHUP)) == 0) return true;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

// Milliseconds until the modem next has something to send, within 1 ms of its time.
int waitMs(const modemsim::SimModem& modem, double now) {
    const auto next = modem.nextEventTime();
    if (!next) return kIdleMs;
    const double ms = (*next - now) * 1000.0;
    return ms <= 0 ? 0 : std::min(kIdleMs, static_cast<int>(ms) + 1);
}

// `afterArrival` runs after each piece the program wrote has reached the modem.
void serve(int master, modemsim::SimModem& modem, const std::function<double()>& now, bool watchStdin,
           const std::function<void()>& afterArrival) {
    // Nobody has the slave open yet.
    bool portOpen = false;
    modem.portClosed();
    while (!gStop) {
        // While the program has the port closed the master reports a hang-up at once: sleep on stdin alone.
        pollfd fds[2] = {{portOpen ? master : -1, POLLIN, 0}, {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, waitMs(modem, now())) < 0 && errno != EINTR) return;
        if (!stdinOpen(fds[1])) return;
        const bool open = slaveOpen(master);
        if (open != portOpen) {
            portOpen = open;
            if (open) {
                modem.portOpened();
            } else {
                modem.portClosed();
            }
        }
        if (portOpen) {
            const std::string arrived = readSome(master);
            if (!arrived.empty()) {
                modem.hostWrite(arrived);
                afterArrival();
            }
        }
        const std::string due = modem.takeDue();
        if (portOpen) writeOut(master, due);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const modemsim::ParsedCommandLine parsed =
        modemsim::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "modem-sim: %s\n%s", parsed.error.c_str(), modemsim::usage().c_str());
        return 2;
    }
    const modemsim::Scenario& scenario = parsed.scenario;

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return fail("cannot make a pseudo-terminal");
    const char* name = ::ptsname(master);
    if (!name) return fail("cannot name the pseudo-terminal");
    const std::string slave = name;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!makeRaw(slave)) return fail("cannot set up " + slave);
    if (!makeLink(scenario.link, slave)) return fail("cannot link " + scenario.link);
    catchSignals();

    const auto start = std::chrono::steady_clock::now();
    const std::function<double()> now = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    modemsim::SimModem modem(now);
    modemsim::applyScenario(scenario, modem);
    std::optional<modemsim::LineAnswers> lineAnswers;
    if (scenario.answerLines) lineAnswers.emplace(scenario.remoteId, *scenario.answerLines);

    std::printf("READY %s\n", slave.c_str());
    std::fflush(stdout);
    serve(master, modem, now, scenario.watchStdin, [&] {
        if (lineAnswers) lineAnswers->poll(modem);
    });

    removeLink(scenario.link, slave);
    ::close(master);
    if (!scenario.transcript.empty()) {
        std::ofstream out(scenario.transcript, std::ios::binary);
        out << modem.transcript().toText();
        if (!out) return fail("cannot write " + scenario.transcript);
    }
    return 0;
}

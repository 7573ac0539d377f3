// What the real wait loop costs: CPU time while it waits on a silent serial port, and how late it sees
// a reply. The port is a pseudo-terminal; the reply is written to its far side from another thread.
#include <poll.h>
#include <time.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "../tests/support/pty_pair.h"
#include "platform/qt_platform.h"

namespace {

constexpr double kSilentSeconds = 5.0;
constexpr int kReplies = 50;

double processCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void printCpu(const char* what, double cpuStart, double wallStart, long passes) {
    const double wall = platform::clock().monotonic() - wallStart;
    const double cpu = processCpuSeconds() - cpuStart;
    std::printf("%s: %.2f s, CPU %.3f s = %.2f %% of one core (%ld passes)\n", what, wall, cpu,
                100.0 * cpu / wall, passes);
}

void silentWait(platform::SerialControl& port) {
    const double cpuStart = processCpuSeconds();
    const double start = platform::clock().monotonic();
    long passes = 0;
    for (; platform::clock().monotonic() - start < kSilentSeconds; ++passes) {
        if (port.inBufferCount() > 0) port.input();
        platform::DoEvents();
    }
    printCpu("silent wait, port polled and DoEvents", cpuStart, start, passes);
}

// What merely waking up at the same rate costs on this machine, without Qt or the port.
void bareWakeups() {
    const double cpuStart = processCpuSeconds();
    const double start = platform::clock().monotonic();
    long passes = 0;
    for (; platform::clock().monotonic() - start < kSilentSeconds; ++passes)
        ::poll(nullptr, 0, platform::QtClock::kTickMs);
    printCpu("for comparison, bare wake-ups at the same tick", cpuStart, start, passes);
}

void replyDelays(platform::SerialControl& port, const testing_support::PtyPair& pty) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> delaysMs;
    for (int i = 0; i < kReplies; ++i) {
        Clock::time_point sentAt;
        std::thread modem([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * (i % 7)));
            sentAt = Clock::now();
            pty.send("OK\r\n");
        });
        while (port.inBufferCount() < 4) platform::DoEvents();
        const auto seenAt = Clock::now();
        modem.join();
        port.input();
        delaysMs.push_back(std::chrono::duration<double, std::milli>(seenAt - sentAt).count());
    }
    std::sort(delaysMs.begin(), delaysMs.end());
    std::printf("reply seen after arrival (%d replies): median %.2f ms, max %.2f ms\n", kReplies,
                delaysMs[delaysMs.size() / 2], delaysMs.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());

    platform::QtPlatform services;

    testing_support::PtyPair pty;
    platform::SaveSetting("KestrovinPC", "Ports", "COM1", pty.slavePath());
    platform::QtSerialControl port;
    port.setCommPort(1);
    port.setPortOpen(true);

    silentWait(port);
    bareWakeups();
    replyDelays(port, pty);

    port.setPortOpen(false);
    return 0;
}

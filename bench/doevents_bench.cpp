// What the real wait loop costs: CPU time while it waits on a silent serial port, and how late it sees
// a reply. The port is a pseudo-terminal; the reply is written to its far side from another thread. The
// wait's CPU is this thread's own, read against bare 10 ms wake-ups measured in slices between the
// wait's, so both see the same load on the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "../tests/support/pty_pair.h"
#include "bench_clock.h"
#include "qt_session.h"

namespace {

static_assert(bench::WakeupReference::kTickMs == platform::QtClock::kTickMs, "the wait's own tick");

constexpr double kSilentSeconds = 5.0;
constexpr int kSlices = 10;
constexpr int kReplies = 50;

// The silent wait in slices, each followed by a slice of bare wake-ups as long.
void silentWait(platform::SerialControl& port) {
    bench::WakeupReference bare;
    double cpu = 0;
    double wall = 0;
    long passes = 0;
    const double slice = kSilentSeconds / kSlices;
    for (int i = 0; i < kSlices; ++i) {
        const double cpuStart = bench::threadCpuSeconds();
        const double start = platform::clock().monotonic();
        for (; platform::clock().monotonic() - start < slice; ++passes) {
            if (port.inBufferCount() > 0) port.input();
            platform::DoEvents();
        }
        cpu += bench::threadCpuSeconds() - cpuStart;
        wall += platform::clock().monotonic() - start;
        bare.wakeUp(static_cast<int>(slice * 1000 / bench::WakeupReference::kTickMs));
    }
    std::printf(
        "silent wait, port polled and DoEvents: %.2f s, CPU %.3f s = %.2f %% of one core (%ld passes)\n",
        wall, cpu, 100.0 * cpu / wall, passes);
    std::printf(
        "  bare %d ms wake-ups in the same run: %.2f %% of one core (%ld wake-ups, %.1f us CPU each)\n",
        bench::WakeupReference::kTickMs, 100.0 * bare.cpuShare(), bare.wakeups(), bare.cpuPerWakeup() * 1e6);
    std::printf("  the wait costs %.2f x the bare wake-ups; a pass costs %.2f bare wake-ups\n",
                cpu / wall / bare.cpuShare(), cpu / static_cast<double>(passes) / bare.cpuPerWakeup());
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
    bench::QtSession session(argc, argv);

    testing_support::PtyPair pty;
    platform::SaveSetting("KestrovinPC", "Ports", "COM1", pty.slavePath());
    platform::QtSerialControl port;
    port.setCommPort(1);
    port.setPortOpen(true);

    silentWait(port);
    replyDelays(port, pty);

    port.setPortOpen(false);
    return 0;
}

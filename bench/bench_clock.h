#pragma once
// What the benchmarks measure with, so that their figures hold on a machine other programs are loading.
//
// CPU time is the measured thread's own (CLOCK_THREAD_CPUTIME_ID): time spent waiting for a core does not
// count. A loaded machine still slows the work itself (caches and memory are shared), so every CPU figure
// is printed beside a reference measured in the same run, in slices between the measured work, where it
// sees the same load: the CPU one bare 10 ms wake-up costs.
//
// Growth compares the CPU of the last tenth of a run with the first. Tenths lie seconds apart, and the load
// between them can change the speed of all work by half; work of one kind slows alike, so each window of a
// run is read against a fixed piece of text layout done in slices inside it, and a tenth's figure is its
// median window.
//
// Memory is the process's peak resident size, lowered to what is resident before the work measured.
#include <malloc.h>
#include <poll.h>
#include <time.h>

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline double secondsOf(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double threadCpuSeconds() {
    return secondsOf(CLOCK_THREAD_CPUTIME_ID);
}

inline double wallSeconds() {
    return secondsOf(CLOCK_MONOTONIC);
}

inline double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The reference of every CPU figure: a bare loop that sleeps 10 ms at a time, run in slices between the
// measured work and summed.
class WakeupReference {
  public:
    static constexpr int kTickMs = 10;

    void wakeUp(int times = 1) {
        const double cpuStart = threadCpuSeconds();
        const double start = wallSeconds();
        for (int i = 0; i < times; ++i) ::poll(nullptr, 0, kTickMs);
        cpu_ += threadCpuSeconds() - cpuStart;
        wall_ += wallSeconds() - start;
        wakeups_ += times;
    }
    double cpuPerWakeup() const { return cpu_ / static_cast<double>(wakeups_); }
    double cpuShare() const { return cpu_ / wall_; }  // of one core
    long wakeups() const { return wakeups_; }

  private:
    double cpu_ = 0;
    double wall_ = 0;
    long wakeups_ = 0;
};

// The CPU of laying out a fixed text: work of the kind a text pane does.
inline double TextLayoutCpu() {
    static const QString text = [] {
        QString t;
        for (int i = 0; i < 400; ++i) t += QChar(i % 64 == 63 ? ' ' : 'a' + i % 26);
        return t;
    }();
    const double start = threadCpuSeconds();
    QTextLayout layout(text, QFont());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(400);
    layout.endLayout();
    return threadCpuSeconds() - start;
}

// A measured run cut into windows of equal work, a tenth of the run being a whole number of windows.
// Between its pieces of work a window takes slices of the text layout it is read against; after it comes
// one bare wake-up.
class Run {
  public:
    explicit Run(int windows) : perTenth_(static_cast<size_t>(windows / 10)) {}

    void referenceSlice() {
        window_ += threadCpuSeconds() - start_;
        layout_ += TextLayoutCpu();
        start_ = threadCpuSeconds();
    }
    void windowDone() {
        window_ += threadCpuSeconds() - start_;
        cpu_ += window_;
        readings_.push_back(window_ / layout_);
        window_ = layout_ = 0;
        wakeups_.wakeUp();
        start_ = threadCpuSeconds();
    }

    double cpu() const { return cpu_; }  // of the windows' own work
    double cpuPerWakeup() const { return wakeups_.cpuPerWakeup(); }
    double growth() const { return tenth(9) / tenth(0); }

  private:
    double tenth(size_t index) const {
        const auto first = readings_.begin() + static_cast<long>(index * perTenth_);
        return median(std::vector<double>(first, first + static_cast<long>(perTenth_)));
    }

    size_t perTenth_;
    std::vector<double> readings_;  // each window's CPU against its layout slices'
    WakeupReference wakeups_;
    double cpu_ = 0;
    double window_ = 0;
    double layout_ = 0;
    double start_ = threadCpuSeconds();
};

// Resident sizes from /proc/self/status, in bytes (0 when the line is missing).
inline double residentBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return 0;
}

// The peak memory one stretch of work adds: freed memory goes back to the system first and the peak is
// lowered to what is resident now, so an earlier stretch's peak does not hide this one's.
class PeakMemory {
  public:
    PeakMemory() {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = residentBytes("VmRSS");
        // A kernel that cannot lower the peak leaves the process's own: the figure then says so.
        lowered_ = residentBytes("VmHWM") <= start_ + kPageSlack;
    }
    double addedBytes() const { return residentBytes("VmHWM") - start_; }
    bool lowered() const { return lowered_; }

  private:
    static constexpr double kPageSlack = 64.0 * 1024;
    double start_ = 0;
    bool lowered_ = false;
};

}  // namespace bench

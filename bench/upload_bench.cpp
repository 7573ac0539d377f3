// How fast the file upload hands a file to the serial port, and what each byte costs: the real byte loop,
// the real serial control and the real event processing, writing to a pseudo-terminal set to 19200 bit/s
// whose far side a thread reads as fast as it can. A pseudo-terminal does not pace at its speed, so the
// figures are what the loop itself can do; its rate must stay well above the line's 1,920 characters per
// second.
//
// Printed: bytes per second; the CPU of the loop's own thread (not the reader's) beside that of a bare
// 10 ms wake-up loop measured in the same run, and their ratio; and the system calls of the loop's thread
// per byte handed over, counted by strace attached to that thread for a second run of the loop only.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/pty_pair.h"
#include "bench_clock.h"
#include "link/comm_port.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "platform/settings_store.h"
#include "qt_session.h"
#include "transfer/frm_upload.h"
#include "transfer/upload.h"

extern char** environ;

namespace {

constexpr int32_t kFileBytes = 65536;
constexpr int32_t kLocalBitRate = 15360;
constexpr double kLineCharsPerSecond = 1920;  // 19200 bit/s, 10 bits a character
constexpr int kReferencePasses = 100;
constexpr double kAttachSeconds = 5.0;

double now() {
    return platform::clock().monotonic();
}

// The far side of the cable: takes everything until `expected` bytes have come.
void drain(int master, long expected, std::atomic<long>& got) {
    char chunk[4096];
    pollfd p{master, POLLIN, 0};
    while (got < expected) {
        if (::poll(&p, 1, 1000) <= 0) return;
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n > 0) got += n;
    }
}

struct Run {
    int32_t count = 0;
    long arrived = 0;
    double seconds = 0;
    double cpu = 0;  // of the loop's thread
};

// One upload of the file, with a fresh reader on the far side.
Run upload(const QString& file, int master) {
    if (!open_files::OpenToRead(open_files::kSendFile, file)) return {};
    UploadRegisters regs;
    regs.s11 = 2;  // handshaking: no size limit
    std::atomic<long> got{0};
    std::thread farSide(drain, master, static_cast<long>(kFileBytes), std::ref(got));
    const double cpuStart = bench::threadCpuSeconds();
    const double start = now();
    // An estimate that has run out at once: the loop ends when the port has sent the last byte.
    const SentFile sent = SendFileBytes(regs, kFileBytes, 0.001f, kLocalBitRate);
    Run run{sent.count, 0, now() - start, bench::threadCpuSeconds() - cpuStart};
    farSide.join();
    run.arrived = got.load();
    open_files::Close(open_files::kSendFile);
    return run;
}

bool tracedNow() {
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
    return false;
}

// strace counting the system calls of this thread alone while it is attached.
class SyscallCounter {
  public:
    explicit SyscallCounter(const std::string& summaryFile) : summary_(summaryFile) {
        // Where a security module lets only ancestors trace, this process allows its own child.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const std::string tid = std::to_string(::syscall(SYS_gettid));
        std::vector<std::string> args{"strace", "-c", "-q", "-o", summary_, "-p", tid};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "strace", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
            return;
        }
        const double deadline = now() + kAttachSeconds;
        while (!tracedNow() && now() < deadline) ::usleep(1000);
        attached_ = tracedNow();
    }
    ~SyscallCounter() { stop(); }
    SyscallCounter(const SyscallCounter&) = delete;
    SyscallCounter& operator=(const SyscallCounter&) = delete;

    bool attached() const { return attached_; }

    // Detaches strace; its summary: each system call's count, and the total last.
    std::vector<std::pair<std::string, long>> stop() {
        if (pid_ == 0) return {};
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return attached_ ? readSummary() : std::vector<std::pair<std::string, long>>{};
    }

  private:
    // Rows of "% time  seconds  usecs/call  calls  [errors]  syscall".
    std::vector<std::pair<std::string, long>> readSummary() const {
        std::vector<std::pair<std::string, long>> rows;
        std::ifstream in(summary_);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::vector<std::string> words;
            for (std::string w; fields >> w;) words.push_back(w);
            if (words.size() < 5 || words[0].find('.') == std::string::npos) continue;
            try {
                rows.emplace_back(words.back(), std::stol(words[3]));
            } catch (const std::exception&) {
            }
        }
        return rows;
    }

    std::string summary_;
    pid_t pid_ = 0;
    bool attached_ = false;
};

void printSyscalls(const QString& file, int master, const QString& summaryFile) {
    SyscallCounter counter(summaryFile.toStdString());
    if (!counter.attached()) {
        std::printf("  system calls: not counted (strace could not attach to the loop's thread)\n");
        return;
    }
    const Run run = upload(file, master);
    const auto rows = counter.stop();
    if (rows.empty() || rows.back().first != "total" || run.count == 0) {
        std::printf("  system calls: not counted (no strace summary)\n");
        return;
    }
    std::printf(
        "  system calls of the loop's thread: %ld for %d bytes handed over = %.2f per byte (goal <= 3)\n",
        rows.back().second, run.count, static_cast<double>(rows.back().second) / run.count);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const double perByte = static_cast<double>(rows[i].second) / run.count;
        if (perByte >= 0.01) std::printf("    %-12s %.2f per byte\n", rows[i].first.c_str(), perByte);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::QtSession session(argc, argv);
    InitGlobals();

    testing_support::PtyPair pty;
    platform::SaveSetting("KestrovinPC", "Ports", "COM1", pty.slavePath());
    platform::SerialControl& port = CommPort();
    port.setCommPort(1);
    port.setSettings(" 19200,N,8,1");
    port.setPortOpen(true);

    const QTemporaryDir folder;
    const QString file = folder.filePath("send.bin");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(std::string(kFileBytes, '\x5A').data(), kFileBytes);
    out.close();

    frmUpload().Show();
    const Run run = upload(file, pty.master());
    bench::WakeupReference wakeups;
    wakeups.wakeUp(kReferencePasses);
    const double reference = wakeups.cpuShare();
    const double share = run.cpu / run.seconds;

    std::printf(
        "upload of %d bytes to a pseudo-terminal at 19200 bit/s: %d handed over, %ld arrived, %.3f s\n",
        kFileBytes, run.count, run.arrived, run.seconds);
    std::printf("  %.0f bytes/s (%.1f times the %.0f characters/s of a real 19200 bit/s line)\n",
                run.count / run.seconds, run.count / run.seconds / kLineCharsPerSecond, kLineCharsPerSecond);
    std::printf(
        "  CPU of the loop's thread %.1f %% of one core; a bare 10 ms wake-up loop %.3f %%; ratio %.0f\n",
        100.0 * share, 100.0 * reference, reference > 0 ? share / reference : 0.0);
    printSyscalls(file, pty.master(), folder.filePath("strace.txt"));

    UnloadFrmUpload();
    port.setPortOpen(false);
    return 0;
}

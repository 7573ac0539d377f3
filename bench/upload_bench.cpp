// How fast the file upload hands a file to the serial port: the real byte loop, the real serial control and
// the real event processing, writing to a pseudo-terminal set to 19200 bit/s whose far side a thread reads
// as fast as it can. Prints bytes per second, beside the 1,920 characters per second that a real line at
// 19200 bit/s carries, and the CPU the loop used. A pseudo-terminal does not pace at its speed, so the
// figure is what the loop itself can do; it must stay well above the line's rate.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "../tests/support/pty_pair.h"
#include "link/comm_port.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "platform/qt_platform.h"
#include "platform/settings_store.h"
#include "transfer/frm_upload.h"
#include "transfer/upload.h"

namespace {

constexpr int32_t kFileBytes = 65536;
constexpr int32_t kLocalBitRate = 15360;
constexpr double kLineCharsPerSecond = 1920;  // 19200 bit/s, 10 bits a character

double processCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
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

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    platform::QtPlatform services;
    InitGlobals();

    testing_support::PtyPair pty;
    platform::SaveSetting("KestrovinPC", "Ports", "COM1", pty.slavePath());
    platform::SerialControl& port = CommPort();
    port.setCommPort(1);
    port.setSettings(" 19200,N,8,1");
    port.setPortOpen(true);

    const QString file = folder.filePath("send.bin");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(std::string(kFileBytes, '\x5A').data(), kFileBytes);
    out.close();
    if (!open_files::OpenToRead(open_files::kSendFile, file)) return 1;

    frmUpload().Show();
    UploadRegisters regs;
    regs.s11 = 2;  // handshaking: no size limit
    std::atomic<long> got{0};
    std::thread farSide(drain, pty.master(), static_cast<long>(kFileBytes), std::ref(got));

    const double cpuStart = processCpuSeconds();
    const double start = platform::clock().monotonic();
    // An estimate that has run out at once: the loop ends when the port has sent the last byte.
    const SentFile sent = SendFileBytes(regs, kFileBytes, 0.001f, kLocalBitRate);
    const double seconds = platform::clock().monotonic() - start;
    const double cpu = processCpuSeconds() - cpuStart;
    farSide.join();

    std::printf(
        "upload of %d bytes to a pseudo-terminal at 19200 bit/s: %d handed over, %ld arrived, %.3f s\n",
        kFileBytes, sent.count, got.load(), seconds);
    std::printf(
        "  %.0f bytes/s (%.1f times the %.0f characters/s of a real 19200 bit/s line), CPU %.0f %% of one "
        "core\n",
        sent.count / seconds, sent.count / seconds / kLineCharsPerSecond, kLineCharsPerSecond,
        100.0 * cpu / seconds);
    open_files::Close(open_files::kSendFile);
    UnloadFrmUpload();
    port.setPortOpen(false);
    return 0;
}

// What the receive path costs: packets of 200 bytes through the main window's receive tick, the packet
// parser and the terminal pane, one packet a tick, with the window shown so the pane lays its text out.
// Prints packets per second and how much slower the last 1,000 packets went than the first 1,000 (the
// terminal keeps everything, so a cost that grows with its text shows here). A shorter second run sends
// payloads without any line end, as binary data comes: the pane then holds one ever longer line. Last, one
// tick takes a backlog of frame-like bytes that never completes a packet.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "link/shared_state.h"
#include "platform/form.h"
#include "platform/qt_platform.h"
#include "shell/frm_main.h"

namespace {

constexpr size_t kPayloadBytes = 200;
constexpr double kFastestLineChars = 1920;  // 19200 bit/s, 10 bits a character

// A serial port whose far side is the benchmark: what it queues is waiting at the next read.
class FedSerial : public platform::SerialControl {
  public:
    void feed(const std::string& bytes) { pending_ += bytes; }

  protected:
    void openDevice() override {}
    void closeDevice() override {}
    std::string readAvailable() override { return std::exchange(pending_, {}); }
    void writeBytes(const std::string&) override {}
    void applyBreak(bool) override {}

  private:
    std::string pending_;
};

class FedSerialFactory : public platform::SerialFactory {
  public:
    std::unique_ptr<platform::SerialControl> create() override {
        auto serial = std::make_unique<FedSerial>();
        last = serial.get();
        return serial;
    }
    FedSerial* last = nullptr;
};

std::string packet(const std::string& payload) {
    return "DATA(" + std::to_string(payload.size()) + "):" + payload + "\r\nAGC:30 SPD:+1.50<EOP>";
}

// 200 bytes: lines of text, or one run without a line end (as binary data would come).
std::string payload(bool lines, int n) {
    std::string p;
    while (p.size() < kPayloadBytes) {
        p += "packet " + std::to_string(n) + " ";
        if (lines && p.size() % 64 < 12) p += "\r\n";
    }
    p.resize(kPayloadBytes);
    if (lines) p.replace(kPayloadBytes - 2, 2, "\r\n");
    return p;
}

void run(const char* what, bool lines, int packets, int window, FedSerial& serial) {
    using Clock = std::chrono::steady_clock;
    FrmMain& m = frmMain();
    m.txtTerminal->setText("");
    gRxBuffer.clear();
    std::vector<double> windows;
    const auto start = Clock::now();
    auto windowStart = start;
    for (int i = 1; i <= packets; ++i) {
        serial.feed(packet(payload(lines, i)));
        m.Timer1_Timer();
        if (i % 100 == 0) platform::DoEvents();  // the repaints between ticks
        if (i % window == 0) {
            const auto now = Clock::now();
            windows.push_back(std::chrono::duration<double>(now - windowStart).count());
            windowStart = now;
        }
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    const double perSecond = packets / total;
    std::printf(
        "%s: %d packets in %.2f s = %.0f packets/s (%.0f payload characters/s, %.0f x the fastest "
        "serial line); last %d / first %d = %.2f; terminal %zu characters\n",
        what, packets, total, perSecond, perSecond * kPayloadBytes,
        perSecond * kPayloadBytes / kFastestLineChars, window, window, windows.back() / windows.front(),
        m.txtTerminal->text().size());
}

// A backlog of frame-like bytes that never completes a packet, arriving in one tick: every start tag's
// header and end tag are searched for, so the tick's cost shows whether those searches stay bounded.
void backlog(size_t bytes, FedSerial& serial) {
    using Clock = std::chrono::steady_clock;
    std::string data;
    while (data.size() < bytes) data += "DATA(1):x";
    gRxBuffer.clear();
    serial.feed(data);
    const auto start = Clock::now();
    frmMain().Timer1_Timer();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("backlog of %zu frame-like bytes in one tick: %.3f s\n", data.size(), took);
}

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());

    platform::QtPlatform services;
    FedSerialFactory serials;
    platform::setSerialFactory(&serials);

    FrmMain& m = frmMain();
    m.MSComm1->setPortOpen(true);
    m.show();
    gOnLine = true;

    run("text lines", true, 20000, 1000, *serials.last);
    run("no line ends", false, 1000, 100, *serials.last);
    backlog(64 * 1024, *serials.last);
    backlog(1024 * 1024, *serials.last);

    platform::FormRegistry::instance().resetAll();
    return 0;
}

// What the receive path costs: packets of 200 bytes through the main window's receive tick, the packet
// parser and the terminal pane, one packet a tick, with the window shown so the pane lays its text out.
// For lines of text, long and short, and for payloads without any line end, as binary data comes, it
// prints the CPU a packet takes (this thread's, beside a bare wake-up's measured in the same run), how
// much more a byte costs in the last tenth of the run than in the first (the terminal keeps everything,
// so a cost that grows with its text shows here), and the peak memory the run added per megabyte the
// terminal shows. Last, one tick takes a backlog of frame-like bytes that never completes a packet.
#include <cstdio>
#include <string>

#include "bench_clock.h"
#include "link/shared_state.h"
#include "platform/form.h"
#include "qt_session.h"
#include "shell/frm_main.h"

namespace {

constexpr size_t kPayloadBytes = 200;
constexpr double kFastestLineChars = 1920;  // 19200 bit/s, 10 bits a character
constexpr double kMB = 1024.0 * 1024.0;
constexpr int kPacketsPerRepaint = 100;  // a window of the run
constexpr int kPacketsPerSlice = 10;     // of the reference layout
constexpr int kBacklogWakeups = 20;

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

// 200 bytes of text in lines of `lineLength` characters, each ended by CR LF; with a line length of 0,
// one run without a line end.
std::string payload(size_t lineLength, int n) {
    const std::string words = "packet " + std::to_string(n) + " ";
    std::string p;
    size_t column = 0;
    while (p.size() < kPayloadBytes) {
        if (lineLength > 0 && column == lineLength) {
            p += "\r\n";
            column = 0;
        } else {
            p += words[p.size() % words.size()];
            ++column;
        }
    }
    p.resize(kPayloadBytes);
    if (lineLength > 0) p.replace(kPayloadBytes - 2, 2, "\r\n");
    return p;
}

void showPackets(size_t lineLength, int first, int count, FedSerial& serial) {
    for (int i = first; i < first + count; ++i) {
        serial.feed(packet(payload(lineLength, i)));
        frmMain().Timer1_Timer();
        if (i % kPacketsPerRepaint == 0) platform::DoEvents();  // the repaints between ticks
    }
}

void clearTerminal() {
    frmMain().txtTerminal->setText("");
    gRxBuffer.clear();
}

void run(const char* what, size_t lineLength, int packets, FedSerial& serial) {
    clearTerminal();
    const bench::PeakMemory memory;
    bench::Run cpu(packets / kPacketsPerRepaint);
    for (int first = 1; first <= packets; first += kPacketsPerSlice) {
        showPackets(lineLength, first, kPacketsPerSlice, serial);
        cpu.referenceSlice();
        if ((first - 1 + kPacketsPerSlice) % kPacketsPerRepaint == 0) cpu.windowDone();
    }
    const double peakAdded = memory.addedBytes();
    const double shownMB = static_cast<double>(frmMain().txtTerminal->text().size()) / kMB;
    const double perPacket = cpu.cpu() / packets;
    std::printf("%s: %d packets, CPU %.2f s\n", what, packets, cpu.cpu());
    std::printf(
        "  CPU a packet %.1f us = %.2f bare wake-ups of %.1f us (%.0f payload characters a CPU second, %.0f "
        "x "
        "the fastest serial line)\n",
        perPacket * 1e6, perPacket / cpu.cpuPerWakeup(), cpu.cpuPerWakeup() * 1e6, kPayloadBytes / perPacket,
        kPayloadBytes / perPacket / kFastestLineChars);
    std::printf("  CPU a byte, last tenth / first tenth: %.2f\n", cpu.growth());
    std::printf("  peak memory added: %.1f MB for %.2f MB shown = %.1f MB per MB shown%s\n", peakAdded / kMB,
                shownMB, peakAdded / kMB / shownMB, memory.lowered() ? "" : " (the process's whole peak)");
}

// A backlog of frame-like bytes that never completes a packet, arriving in one tick: every start tag's
// header and end tag are searched for, so the tick's cost shows whether those searches stay bounded.
void backlog(size_t bytes, FedSerial& serial) {
    std::string data;
    while (data.size() < bytes) data += "DATA(1):x";
    gRxBuffer.clear();
    serial.feed(data);
    bench::WakeupReference reference;
    reference.wakeUp(kBacklogWakeups);
    const double start = bench::threadCpuSeconds();
    frmMain().Timer1_Timer();
    const double took = bench::threadCpuSeconds() - start;
    reference.wakeUp(kBacklogWakeups);
    std::printf("backlog of %zu frame-like bytes in one tick: CPU %.2f ms = %.0f bare wake-ups\n",
                data.size(), took * 1e3, took / reference.cpuPerWakeup());
}

}  // namespace

int main(int argc, char** argv) {
    bench::QtSession session(argc, argv);
    FedSerialFactory serials;
    platform::setSerialFactory(&serials);

    FrmMain& m = frmMain();
    m.MSComm1->setPortOpen(true);
    m.show();
    gOnLine = true;

    // Fonts and caches fill on the first packets shown: that belongs to no tenth.
    showPackets(64, 1, 1000, *serials.last);
    run("lines of 64 characters", 64, 20000, *serials.last);
    run("lines of 16 characters", 16, 20000, *serials.last);
    run("no line ends", 0, 20000, *serials.last);
    backlog(64 * 1024, *serials.last);
    backlog(1024 * 1024, *serials.last);

    platform::FormRegistry::instance().resetAll();
    return 0;
}

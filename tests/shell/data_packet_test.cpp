// The receive tick and the packet parser: what each receive buffer shows in the terminal, writes to the
// capture and download files, does to the signal bar and speed label, and leaves for the next tick; the
// download's end, failing writes, the burn-wire watch and a buffer that never forms a packet.
#include "shell/data_packet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "box_watch.h"
#include "link/chunk_watch.h"
#include "link/modes.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "scripted_serial.h"
#include "shell/frm_main.h"
#include "shell/terminal_pane.h"
#include "transfer/frm_dling.h"

namespace {

using open_files::kCaptureFile;
using open_files::kDownloadFile;
using Chunks = std::vector<std::string>;

constexpr const char* kCaptureFailed = "Unable to write to the capture file. Capture stopped.";
constexpr const char* kDownloadFailed = "Unable to write to the datalogger file. Download stopped.";

std::string packet(const std::string& payload, const std::string& tags = "") {
    return "DATA(" + std::to_string(payload.size()) + "):" + payload + tags + "<EOP>";
}

// The main window on line with its port open; chunks arrive at the port and a tick takes them.
class ReceiveTick : public testing_support::ScriptedSerialFixture {
  protected:
    ReceiveTick() {
        frmMain();
        port().setPortOpen(true);
        gOnLine = true;
    }
    ~ReceiveTick() override { open_files::CloseAll(); }

    testing_support::ScriptedSerial& port() { return *serials.last(); }

    // `chunk` arrives, then one tick runs; returns what the terminal gained.
    std::string tick(const std::string& chunk) {
        const size_t before = frmMain().txtTerminal->text().size();
        port().arriveAt(clock.monotonic(), chunk);
        frmMain().Timer1_Timer();
        return frmMain().txtTerminal->text().substr(before);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void openFile(int number, const QString& name) { ASSERT_TRUE(open_files::Open(number, path(name))); }
    std::string fileBytes(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) return "(no file)";
        return file.readAll().toStdString();
    }
    // Capture and download both receiving, each into a fresh file.
    void receiveIntoBothFiles(const QString& tag) {
        openFile(kCaptureFile, tag + ".cap");
        openFile(kDownloadFile, tag + ".log");
        gCaptureOn = true;
        gDLDownload = true;
    }
    // A download of `count` bytes running in command mode, as its start leaves it.
    void startDownload(int32_t count, const QString& file = "download.log") {
        openFile(kDownloadFile, file);
        gRemoteBufferBytes = count;
        gDLDownload = gDownloadActive = true;
        gOnLine = false;
    }
    // The local modem answers the return on line.
    void answerOnLine() { port().arriveAt(clock.monotonic() + 0.1, "\r\nCONNECT 2400\r\n"); }
    // Empties the pane as the program does, which also ends a line end it was owed.
    void clearPane() { frmMain().terminalPane().show(PaneText::Replacing, ""); }
    int bar() { return frmMain().ProgressBar1[0]->value(); }
    std::string speed() { return frmMain().lblSpeed->caption(); }

    QTemporaryDir dir;
};

// --- the receive-buffer table

TEST_F(ReceiveTick, ReceiveBuffersGiveTextFilesTagsAndWhatStays) {
    const std::string bigCount = "DATA(99999999999):abc<EOP>";
    struct Case {
        const char* what;
        Chunks chunks;
        Chunks shown;         // what the terminal gains at each tick
        std::string written;  // what each open file receives
        std::string kept;     // gRxBuffer afterwards
        int bar = 89;         // 45 and "-": no packet touched them
        std::string speed = "0.0 Kts";
    };
    const std::vector<Case> cases = {
        {"CR inside the payload", {"DATA(5):ab\rcd<EOP>"}, {"ab\r\ncd"}, "ab\rcd", ""},
        {"lone LF and CR LF", {"DATA(5):a\nb\r\n<EOP>"}, {"a\r\nb\r\n"}, "a\nb\r\n", ""},
        {"CR ends the payload, LF after it", {"DATA(2):a\r\n<EOP>"}, {"a\r\n"}, "a\r", ""},
        {"split packet shown when complete", {"DATA(5):ab", "cde<EOP>"}, {"", "abcde"}, "abcde", ""},
        {"split inside both tags", {"DAT", "A(3):x", "yz<E", "OP>"}, {"", "", "", "xyz"}, "xyz", ""},
        {"last character alone", {"DATA(1):z<EOP", ">"}, {"", "z"}, "z", ""},
        {"two packets and the start of a third",
         {"DATA(2):ab<EOP>DATA(3):cde<EOP>DATA(4):f"},
         {"abcde"},
         "abcde",
         "DATA(4):f"},
        {"the third completed by the next chunk",
         {"DATA(2):ab<EOP>DATA(3):cde<EOP>DATA(4):f", "ghi<EOP>"},
         {"abcde", "fghi"},
         "abcdefghi",
         ""},
        {"stray end tag before the packet", {"<EOP>DATA(3):abc", "<EOP>"}, {"", "abc"}, "abc", ""},
        {"end tag inside the payload", {"DATA(7):a<EOP>b", "<EOP>"}, {"", "a<EOP>b"}, "a<EOP>b", ""},
        {"tags come from the packet, not its payload",
         {"DATA(6):AGC:10\r\nAGC:30 SPD:+1.50<EOP>"},
         {"AGC:10"},
         "AGC:10",
         "",
         59,
         "1.5 Kts"},
        {"count 0 consumed with its tags", {"DATA(0):\r\nAGC:95<EOP>"}, {""}, "", "", 0, "0.0 Kts"},
        {"count 0 does not hold up the next", {"DATA(0):<EOP>DATA(1):z<EOP>"}, {"z"}, "z", ""},
        {"count that is no number", {"DATA(x):junk<EOP>DATA(2):ok<EOP>"}, {"ok"}, "ok", ""},
        {"negative count", {"DATA(-5):abc<EOP>DATA(1):z<EOP>"}, {"z"}, "z", ""},
        {"count beyond 32 bits", {bigCount + "DATA(1):z<EOP>"}, {"z"}, "z", ""},
        {"header end before the start tag", {"x):DATA(2):hi<EOP>"}, {"hi"}, "hi", ""},
        {"header that never ends", {"DATA(" + std::string(40, '1') + "DATA(1):z<EOP>"}, {"z"}, "z", ""},
        {"end tag lost: the next packet is found",
         {"DATA(2):ab" + std::string(2000, 'x'), "DATA(1):z<EOP>"},
         {"", "z"},
         "z",
         ""},
        {"text before a start tag is not kept", {"OK\r\nnoise DAT"}, {""}, "", "DAT", 45, "-"},
        {"payload still arriving", {"junk DATA(9):abc"}, {""}, "", "DATA(9):abc", 45, "-"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tag = QString::number(++n);
        clearPane();
        frmMain().ProgressBar1[0]->setValue(45);
        frmMain().lblSpeed->setCaption("-");
        gRxBuffer.clear();
        receiveIntoBothFiles(tag);
        ASSERT_EQ(c.chunks.size(), c.shown.size());
        for (size_t i = 0; i < c.chunks.size(); ++i) EXPECT_EQ(tick(c.chunks[i]), c.shown[i]) << "tick " << i;
        EXPECT_EQ(fileBytes(tag + ".cap"), c.written);
        EXPECT_EQ(fileBytes(tag + ".log"), c.written);
        EXPECT_EQ(gRxBuffer, c.kept);
        EXPECT_EQ(bar(), c.bar);
        EXPECT_EQ(speed(), c.speed);
        open_files::CloseAll();
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

// A line end is one line end whatever packets and ticks the stream arrives in. Each stream is cut into two
// packets at every place, and the framed bytes into two ticks at every place: the pane shows what the same
// bytes show as one packet.
TEST_F(ReceiveTick, LineEndsHoldForTheStreamNotForEachPacket) {
    struct Case {
        const char* what;
        std::string stream;
        std::string shown;  // as one packet
    };
    const Case cases[] = {
        {"datalogger records", "#85 T=12.4 P=101.3 D=135\r\n#86 T=12.5 P=101.2 D=136\r\n",
         "#85 T=12.4 P=101.3 D=135\r\n#86 T=12.5 P=101.2 D=136\r\n"},
        {"lone CR and lone LF", "a\rb\nc", "a\r\nb\r\nc"},
        {"CR LF then LF is a blank line", "a\r\n\nb", "a\r\n\r\nb"},
        {"runs of line ends", "\r\r\n\n\r", "\r\n\r\n\r\n\r\n"},
        {"LF CR LF and a CR at the end", "x\n\r\ny\r", "x\r\n\r\ny\r\n"},
    };
    const auto fresh = [this] {
        clearPane();
        gRxBuffer.clear();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ASSERT_EQ(tick(packet(c.stream)), c.shown);
        for (size_t cut = 1; cut < c.stream.size(); ++cut) {
            const std::string framed = packet(c.stream.substr(0, cut)) + packet(c.stream.substr(cut));
            for (size_t tickAt = 1; tickAt <= framed.size(); ++tickAt) {
                fresh();
                std::string shown = tick(framed.substr(0, tickAt));
                if (tickAt < framed.size()) shown += tick(framed.substr(tickAt));
                ASSERT_EQ(shown, c.shown) << "packets cut after " << cut << ", ticks after " << tickAt;
            }
        }
    }
}

// A CR LF is cut only within one stream: going on line starts a new one, whose first LF is a line end.
TEST_F(ReceiveTick, GoingOnLineStartsTheLineEndsAfresh) {
    EXPECT_EQ(tick(packet("a\r")), "a\r\n");
    answerOnLine();
    GoOnline();
    EXPECT_EQ(tick(packet("\nb")), "\r\nb");
}

// A CR that ended a packet shows its whole line end at once; the LF that may open the next packet completes
// it and shows nothing. So the CR is owed only until the next packet that shows something: an empty packet
// shows nothing and keeps it. Three packets, a tick each and all in one tick.
TEST_F(ReceiveTick, ACarriedCRIsSpentByTheNextPacketThatShowsSomething) {
    struct Case {
        const char* what;
        Chunks payloads;
        Chunks shown;  // at each tick
    };
    const Case cases[] = {
        {"the LF completes it, a second LF is a line end", {"a\r", "\n", "\nb"}, {"a\r\n", "", "\r\nb"}},
        {"plain text spends it", {"a\r", "b", "\nc"}, {"a\r\n", "b", "\r\nc"}},
        {"an empty packet keeps it", {"a\r", "", "\nc"}, {"a\r\n", "", "c"}},
        {"a CR spends it and is owed anew", {"a\r", "\r", "\nc"}, {"a\r\n", "\r\n", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearPane();
        std::string all, shown;
        for (size_t i = 0; i < c.payloads.size(); ++i) {
            EXPECT_EQ(tick(packet(c.payloads[i])), c.shown[i]) << "tick " << i;
            all += packet(c.payloads[i]);
            shown += c.shown[i];
        }
        clearPane();
        EXPECT_EQ(tick(all), shown) << "in one tick";
    }
}

TEST_F(ReceiveTick, SignalBarStaysInItsRangeAndSpeedFollowsTheUnit) {
    struct Case {
        const char* tags;
        int16_t speedUnits;
        int bar;
        const char* speed;
    };
    const Case cases[] = {
        {"AGC:30", 0, 59, "0.0 Kts"},           {"AGC:95", 0, 0, "0.0 Kts"},
        {"AGC:-5", 0, 89, "0.0 Kts"},           {"", 0, 89, "0.0 Kts"},
        {"SPD:+1.50", 0, 89, "1.5 Kts"},        {"SPD:+1.50", 1, 89, "2.8 Km/H"},
        {"AGC:89 SPD:-2.25", 0, 0, "-2.3 Kts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        gSpeedUnits = c.speedUnits;
        EXPECT_EQ(tick(packet("p", std::string("\r\n") + c.tags)), "p");
        EXPECT_EQ(bar(), c.bar);
        EXPECT_EQ(speed(), c.speed);
    }
}

TEST_F(ReceiveTick, WithoutPacketsOnlyDirectCommandModeShowsWhatCame) {
    EXPECT_EQ(tick("OK\r\n"), "");
    gDiagCommandMode = true;
    EXPECT_EQ(tick("OK\r\n"), "OK\r\n");
    // A packet still shows as a packet.
    EXPECT_EQ(tick(packet("a\nb")), "a\r\nb");
    // An empty packet gives no text: the chunk shows as it came.
    EXPECT_EQ(tick(packet("")), packet(""));
}

// The LF half of a CR LF that a packet boundary cut is text the packet gave, though the pane already shows
// its line end: the tick shows nothing, not the packet's framing.
TEST_F(ReceiveTick, DirectCommandModeShowsNoFramingForTheRestOfALineEnd) {
    gDiagCommandMode = true;
    EXPECT_EQ(tick(packet("a\r")), "a\r\n");
    EXPECT_EQ(tick(packet("\n")), "");
    EXPECT_EQ(tick(packet("b")), "b");
}

TEST_F(ReceiveTick, BufferStaysBoundedWhateverArrives) {
    gDiagCommandMode = true;
    const std::string reply = std::string(998, 'r').append("\r\n");
    for (int i = 0; i < 200; ++i) ASSERT_EQ(tick(reply), reply);
    EXPECT_LT(gRxBuffer.size(), 5u);

    // A count larger than any packet, then a long stream: dropped, the packet after it found.
    tick("DATA(30000):");
    for (int i = 0; i < 100; ++i) tick(reply);
    EXPECT_LT(gRxBuffer.size(), 40000u);
    gDiagCommandMode = false;
    EXPECT_EQ(tick(std::string(40000, 's') + packet("z")), "z");
    EXPECT_EQ(gRxBuffer, "");
}

// --- the download's end

TEST_F(ReceiveTick, DownloadEndsWhenTheFileReachesTheCount) {
    const std::string kilobyte(1000, 'k');
    struct Case {
        const char* what;
        Chunks payloads;
        size_t fileSize;
    };
    const Case cases[] = {
        {"exactly the count", {kilobyte, kilobyte, kilobyte, kilobyte, std::string(999, 'k'), "k"}, 5000},
        {"past the count", {kilobyte, kilobyte, kilobyte, kilobyte, std::string(1003, 'k')}, 5003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QString::fromLatin1(c.what) + ".log";
        startDownload(5000, file);
        for (size_t i = 0; i + 1 < c.payloads.size(); ++i) tick(packet(c.payloads[i]));
        EXPECT_TRUE(gDownloadActive);
        EXPECT_TRUE(dialogs.boxes().empty());

        answerOnLine();
        tick(packet(c.payloads.back()));
        EXPECT_FALSE(gDownloadActive);
        EXPECT_FALSE(gDLDownload);
        EXPECT_FALSE(open_files::IsOpen(kDownloadFile));
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].text, "Download Complete");
        EXPECT_EQ(dialogs.boxes()[0].style, platform::vbOKOnly);
        EXPECT_EQ(dialogs.boxes()[0].title, "KestrovinPC");
        EXPECT_EQ(port().writes().back().bytes, "ATO\r");
        EXPECT_TRUE(gOnLine);
        // Later data goes to the terminal only.
        EXPECT_EQ(tick(packet("after")), "after");
        EXPECT_EQ(fileBytes(file).size(), c.fileSize);
        dialogs = testing_support::ScriptedDialogs();
    }
}

TEST_F(ReceiveTick, DownloadIsOverBeforeItsBoxAndATickInsideItTouchesNothing) {
    startDownload(3);
    bool active = true, requested = true, open = true;
    std::string shownInside;
    {
        const testing_support::BoxWatch watch(dialogs, [&] {
            active = gDownloadActive;
            requested = gDLDownload;
            open = open_files::IsOpen(kDownloadFile);
            shownInside = tick(packet("xyz"));
        });
        answerOnLine();
        tick(packet("abc"));
    }
    EXPECT_FALSE(active);
    EXPECT_FALSE(requested);
    EXPECT_FALSE(open);
    EXPECT_EQ(shownInside, "xyz");
    EXPECT_EQ(fileBytes("download.log"), "abc");
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Download Complete"});
}

// The download window, as the download leaves it shown: its bar follows the file.
TEST_F(ReceiveTick, DownloadWindowShowsTheFileLengthAndGoesAtTheEnd) {
    FrmDLing& window = frmDLing();
    window.ShowForDownload(10);
    startDownload(10);
    tick(packet("1234"));
    EXPECT_EQ(window.ProgressBar1->value(), 4);
    answerOnLine();
    tick(packet("567890abc"));
    EXPECT_EQ(window.ProgressBar1->value(), 10);  // held at its maximum
    EXPECT_FALSE(window.isVisible());
}

// --- writes that fail

TEST_F(ReceiveTick, CaptureThatCannotBeWrittenStopsWithABox) {
    ASSERT_TRUE(open_files::Open(kCaptureFile, "/dev/full"));
    gCaptureOn = true;
    EXPECT_EQ(tick(packet("abc")), "abc");  // the terminal still shows it
    EXPECT_FALSE(gCaptureOn);
    EXPECT_FALSE(open_files::IsOpen(kCaptureFile));
    EXPECT_EQ(frmMain().StatusBar1->panel(4), "CAPTURE OFF");
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kCaptureFailed);
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_EQ(tick(packet("def")), "def");
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

// Files may grow to `bytes` only while this lives; a write past it fails instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST_F(ReceiveTick, CaptureBytesWrittenBeforeAFailureStay) {
    openFile(kCaptureFile, "capture.cap");
    gCaptureOn = true;
    {
        const FileSizeLimit limit(6);
        tick(packet("abc"));
        tick(packet("def"));
        tick(packet("ghi"));  // the disk is full
    }
    EXPECT_FALSE(gCaptureOn);
    EXPECT_EQ(fileBytes("capture.cap"), "abcdef");
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCaptureFailed});
}

// The remote unit goes on sending after a failed write: the download keeps the modem, drops what still
// arrives, and ends on line once the line has been quiet a while.
TEST_F(ReceiveTick, DownloadThatCannotBeWrittenStopsAndEndsWhenTheUnitHasStopped) {
    startDownload(100);
    gFileName = "D.LOG";
    open_files::Close(kDownloadFile);
    ASSERT_TRUE(open_files::Open(kDownloadFile, "/dev/full"));
    tick(packet("abc"));
    EXPECT_FALSE(gDLDownload);
    EXPECT_TRUE(gDownloadActive);
    EXPECT_FALSE(open_files::IsOpen(kDownloadFile));
    EXPECT_EQ(frmDLing().Label1->caption(), kDownloadFailed);
    tick(packet("defg"));
    EXPECT_EQ(frmDLing().lblStopped->caption(),
              "Waiting for the remote unit to stop sending: 7 bytes arrived since, not saved.");
    clock.advance(5);
    tick("");
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(port().writes().empty() || port().writes().back().bytes != "ATO\r");

    clock.advance(120);
    answerOnLine();
    tick("");
    EXPECT_FALSE(gDownloadActive);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              std::string(kDownloadFailed) +
                  " 0 of 100 bytes were saved in\r\nD.LOG\r\n7 bytes that arrived after the "
                  "download stopped were not saved.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_EQ(port().writes().back().bytes, "ATO\r");
    EXPECT_TRUE(gOnLine);
}

// --- the burn-wire watch

TEST_F(ReceiveTick, BurnWireMessageIsNoticedWholeOrSplit) {
    const std::string message = "Burn Wire Released, unit tilted";
    struct Case {
        const char* what;
        bool pending;
        Chunks chunks;
        bool box;
    };
    const Case cases[] = {
        {"in one chunk", true, {"\r\n" + message + "\r\n"}, true},
        {"split across two chunks", true, {"\r\nBurn Wire Rel", "eased, unit tilted\r\n"}, true},
        {"split across three chunks", true, {"Burn Wire", " Released, unit", " tilted"}, true},
        {"no release pending", false, {message}, false},
        {"other text", true, {"Burn Wire ", "Rel", "ay"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = dialogs.boxes().size();
        gReleasePending = c.pending;
        for (const std::string& chunk : c.chunks) tick(chunk);
        ASSERT_EQ(dialogs.boxes().size(), before + (c.box ? 1 : 0));
        if (c.box) {
            EXPECT_EQ(dialogs.boxes().back().text,
                      "The Vexlo Modem has been released. Use the Auto-Range command to track it.");
            EXPECT_EQ(dialogs.boxes().back().style, platform::vbInformation);
            EXPECT_EQ(dialogs.boxes().back().title, "KestrovinPC");
            EXPECT_FALSE(gReleasePending);
        }
        gReleasePending = false;
        tick("\r\n");  // forgets the stream
    }
}

TEST_F(ReceiveTick, ChunkWatchFindsTheTextOnce) {
    ChunkWatch watch("abc");
    EXPECT_FALSE(watch.seen("xa"));
    EXPECT_TRUE(watch.seen("bc"));
    EXPECT_FALSE(watch.seen("c"));  // the "ab" before it was used up
    EXPECT_TRUE(watch.seen("abcab"));
    EXPECT_TRUE(watch.seen("c"));
}

}  // namespace

#include "transfer/upload.h"

#include <QString>
#include <algorithm>
#include <limits>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/open_files.h"
#include "link/register_image.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "transfer/capture.h"
#include "transfer/common_dialog.h"
#include "transfer/frm_upload.h"
#include "transfer/modem_blocks.h"
#include "transfer/upload_abort.h"

namespace {

constexpr const char* kTitle = "Kestrovin PC";
constexpr const char* kDialogTitle = "Open File to Upload";
constexpr const char* kDialogFilter = "All Files (*.*) | *.*";

// Without handshaking the modem's buffer bounds the file; packet retries (S2) take part of it.
constexpr int32_t kLimitWithRetries = 12288;
constexpr int32_t kLimitWithoutRetries = 16384;
// A file of up to one block is forwarded whole after the modem's forwarding delay.
constexpr int32_t kLargestSmallFile = 4096;
constexpr int kClockStartPauseMs = 50;
constexpr int kForwardingPauseExtraMs = 100;
// The file is read this many bytes at a time; the loop still hands over one byte a pass.
constexpr int64_t kFileReadBytes = 4096;

// "ATS11?" is read at its seventh character; S2 and S8 wait for their whole reply "Snn=vvv" CR LF.
constexpr int16_t kS11ReplyCount = 9;
constexpr int16_t kRegisterReplyCount = 8;
constexpr float kRegisterReplySeconds = 2.0f;
constexpr long kS11Position = 7;

// Unsent bytes the port may hold: a twentieth of a second of its speed, so Halt, the abort marker and
// the escape's silence follow the bytes counted closely, and a pass's sleep never lets the port run dry.
constexpr double kUnsentSeconds = 0.05;
constexpr int kFewestUnsent = 16;

platform::SerialControl& port() {
    return CommPort();
}

double now() {
    return platform::clock().monotonic();
}

int16_t S11FromReply(const std::string& reply) {
    const std::string digit = vb::Mid(reply, kS11Position, 1);
    return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9' ? static_cast<int16_t>(digit[0] - '0')
                                                                   : int16_t{0};
}

std::optional<UploadRegisters> ReadUploadRegisters() {
    const auto s11 = AskLocalModem("ATS11?", kRegisterReplySeconds, kS11ReplyCount);
    if (!s11) return std::nullopt;
    const auto s2 = AskLocalModem("ATS2?", kRegisterReplySeconds, kRegisterReplyCount);
    if (!s2) return std::nullopt;
    const auto s8 = AskLocalModem("ATS8?", kRegisterReplySeconds, kRegisterReplyCount);
    if (!s8) return std::nullopt;
    return UploadRegisters{RegisterValueFromReply(*s2), RegisterValueFromReply(*s8), S11FromReply(*s11)};
}

std::optional<int32_t> LocalBitRate() {
    const int16_t index = gBaudIndex[1];
    if (index < BaudRateTable::lower() || index > BaudRateTable::upper()) return std::nullopt;
    return gBaudRates[index];
}

// The menus and the settings panel stay off while the file goes out on line: another operation's escape
// would turn the next file bytes into modem commands.
void HoldOtherOperations() {
    ShowMenuState(MenuMode::Transfer);
}

void GiveControlsBack() {
    EnableMainControls();
    platform::setMousePointer(platform::Pointer::Default);
}

void Refuse(const platform::ShownText& text, const char* title = kTitle) {
    open_files::Close(open_files::kSendFile);
    platform::MsgBox(text, platform::vbExclamation, title);
    GiveControlsBack();
}

int Percent(int64_t part, int64_t whole) {
    return whole <= 0 ? 0 : static_cast<int>(part * 100 / whole);
}

class ByteLoop {
  public:
    ByteLoop(const UploadRegisters& regs, int32_t size, float estimate, int32_t bitRate)
        : regs_(regs), size_(size), estimate_(estimate), bitRate_(bitRate), window_(frmUpload()) {
        unsentLimit_ = std::max(kFewestUnsent, static_cast<int>(PortCharactersPerSecond() * kUnsentSeconds));
    }

    SentFile run() {
        const WaitRunning running;  // window events run in every pass: a close of the main window is held
        const bool large = size_ > kLargestSmallFile;
        SendEnd end = SendEnd::Estimate;
        for (;;) {
            const Hand hand = large ? largeFilePass() : smallFilePass();
            if (hand == Hand::Leave) break;
            if (hand == Hand::PortFailed) {
                end = SendEnd::PortFailed;
                break;
            }
            if (CloseHeld()) gUploadAbort = true;
            if (gUploadAbort || hand == Hand::Unreadable) {
                AbortUpload(elapsed_, count_, bitRate_, regs_.s8);
                if (!port().portOpen()) return {count_, SendEnd::PortClosed};
                end = hand == Hand::Unreadable ? SendEnd::FileUnreadable : SendEnd::Halted;
                break;
            }
            // While the port takes bytes the loop never sleeps; once it is full or all is sent, it does.
            if (hand == Hand::Taken)
                ProcessEventsInWait();
            else
                DoEventsInWait();
            if (!port().portOpen()) return {count_, SendEnd::PortClosed};
        }
        if (elapsed_ >= estimate_) {
            gUploadDone = true;
            window_.ProgressBar2->setValue(100);  // the box saying so comes next
        }
        return {count_, end};
    }

  private:
    enum class Hand { Idle, Taken, Unreadable, PortFailed, Leave };

    // The transmission clock starts once the modem holds a whole block; the file is done only when every
    // byte is with the modem and the estimate has run out.
    Hand largeFilePass() {
        if (elapsed_ >= estimate_ && allSent()) return Hand::Leave;
        if (count_ >= kBlockBytes && !started_) {
            started_ = true;
            clockStart_ = now();
            platform::Sleep(kClockStartPauseMs);
        }
        if (started_) {
            showTransmission();
            elapsed_ = static_cast<float>(now() - clockStart_);
        }
        if (count_ == size_) {
            // Halt stays on while bytes wait in the port: a port that stops sending holds them there.
            if (port().outBufferCount() == 0) window_.cmdHalt->setEnabled(false);
            return Hand::Idle;
        }
        return handOver();
    }

    // The clock starts after the last byte and the modem's forwarding delay; Halt stays on to the end.
    Hand smallFilePass() {
        if (elapsed_ >= estimate_) return Hand::Leave;
        if (elapsed_ > 0) showTransmission();
        if (started_) elapsed_ = static_cast<float>(now() - clockStart_);
        Hand hand = Hand::Idle;
        if (count_ != size_) hand = handOver();
        if (!started_ && allSent()) {
            started_ = true;
            const auto forwarding = static_cast<int>(vb::RoundHalfEven(regs_.s8 * 0.05));
            platform::Sleep(forwarding * 1000 + kForwardingPauseExtraMs);
            clockStart_ = now();
        }
        return hand;
    }

    // Every byte has left the port for the modem.
    bool allSent() { return count_ == size_ && port().outBufferCount() == 0; }

    // One byte, when the port has room for it. The port is asked for its unsent count only when the room
    // last seen is used up: only the loop adds to that count, so the room can only have grown meanwhile.
    Hand handOver() {
        try {
            if (port().deviceLost()) return Hand::PortFailed;
            if (room_ == 0) room_ = std::max(0, unsentLimit_ - port().outBufferCount());
            if (room_ == 0) return Hand::Idle;
            const std::optional<char> byte = nextByte();
            if (!byte) return Hand::Unreadable;
            port().output(std::string(1, *byte));
        } catch (const platform::SerialError&) {
            return Hand::PortFailed;
        }
        --room_;
        ++count_;
        window_.ProgressBar1->setValue(Percent(count_, size_));
        return Hand::Taken;
    }

    // The file is read a block at a time and handed over from memory; a read that brings nothing before
    // the size is reached means the file was cut short or failed.
    std::optional<char> nextByte() {
        if (next_ == read_.size()) {
            read_ =
                open_files::Read(open_files::kSendFile, std::min<int64_t>(kFileReadBytes, size_ - count_));
            next_ = 0;
            if (read_.empty()) return std::nullopt;
        }
        return read_[next_++];
    }

    // Below 100 while the loop runs, also when handing over takes longer than the estimate.
    void showTransmission() {
        const int percent = elapsed_ >= estimate_ ? 99 : static_cast<int>(elapsed_ / estimate_ * 100.0f);
        window_.ProgressBar2->setValue(std::min(percent, 99));
    }

    const UploadRegisters regs_;
    const int32_t size_;
    const float estimate_;
    const int32_t bitRate_;
    FrmUpload& window_;
    int unsentLimit_ = kFewestUnsent;
    int room_ = 0;
    std::string read_;
    size_t next_ = 0;
    int32_t count_ = 0;
    float elapsed_ = 0;
    double clockStart_ = 0;
    bool started_ = false;
};

void ShowResult(const SentFile& sent, int32_t size) {
    const std::string counted =
        vb::Dec(sent.count) + " of " + vb::Dec(size) + " bytes were handed to the modem.";
    switch (sent.end) {
        case SendEnd::FileUnreadable:
            platform::MsgBox(
                platform::TextWithPath("The file", gFileName, "could not be read to its end. " + counted),
                platform::vbExclamation, kTitle);
            return;
        case SendEnd::PortFailed:
            platform::MsgBox("The serial port stopped taking the file. " + counted, platform::vbExclamation,
                             kTitle);
            return;
        case SendEnd::Estimate:
        case SendEnd::Halted:
        case SendEnd::PortClosed:
            break;
    }
    if (gUploadDone)
        platform::MsgBox("File Transfer Completed", platform::vbInformation, kTitle);
    else if (sent.count == size)
        platform::MsgBox("Message Transmission Aborted", platform::vbExclamation, kTitle);
    else
        platform::MsgBox("File Transfer to Modem Aborted", platform::vbExclamation, kTitle);
}

// Opens the chosen file and checks it can be sent; its size, or nothing after a refusal box.
std::optional<int32_t> OpenFileToSend(const std::string& path, const UploadRegisters& regs) {
    if (!open_files::OpenToRead(open_files::kSendFile, QString::fromStdString(path))) {
        Refuse(platform::TextWithPath("Unable to open the file", path, "Nothing has been sent."));
        return std::nullopt;
    }
    const int64_t length = open_files::Length(open_files::kSendFile);
    if (length > std::numeric_limits<int32_t>::max()) {
        Refuse(
            platform::TextWithPath("The file", path, "is too large to send: " + vb::Dec(length) + " bytes."));
        return std::nullopt;
    }
    const auto size = static_cast<int32_t>(length);
    if (const auto limit = UploadSizeLimit(regs); limit && size > *limit) {
        Refuse(FileTooLargeText(size), "Error");
        return std::nullopt;
    }
    return size;
}

void ShowUploadWindow(const std::string& path, int32_t size) {
    FrmUpload& window = frmUpload();
    window.lblFile->setCaption(platform::ShownText::Name(path));
    window.lblSize->setCaption(vb::Str(size));
    window.ProgressBar1->setValue(0);
    window.ProgressBar2->setValue(0);
    window.cmdHalt->setEnabled(true);
    window.Show();
}

}  // namespace

std::optional<int32_t> UploadSizeLimit(const UploadRegisters& regs) {
    if (regs.s11 != 0) return std::nullopt;
    return regs.s2 != 0 ? kLimitWithRetries : kLimitWithoutRetries;
}

std::string FileTooLargeText(int32_t size) {
    return "The size of this file is " + vb::Str(size) + " bytes." +
           " Handshaking is required to send a file of this size." +
           " Select PC Communications under Configuration in the dropdown" +
           " menu and select the proper form of handshaking for your setup.";
}

float UploadEstimate(int32_t size, int32_t bitRate, int16_t s8) {
    const int64_t blocks = size / kBlockBytes + 1;
    const int64_t total = size + kBlockOverhead * blocks;
    double estimate = static_cast<double>(total) / (bitRate / 8.0) +
                      static_cast<double>(total / kBlockBytes + 1) * kBlockSeconds;
    // A file of up to one block has its forwarding delay as a pause after the last byte instead.
    if (size > kLargestSmallFile) estimate += s8 * 0.05;
    return static_cast<float>(estimate);
}

SentFile SendFileBytes(const UploadRegisters& regs, int32_t size, float estimate, int32_t bitRate) {
    return ByteLoop(regs, size, estimate, bitRate).run();
}

void UploadFile() {
    EnterCommandMode();  // takes the menus and the settings panel away with it
    const std::optional<UploadRegisters> regs = ReadUploadRegisters();
    if (!regs) return;
    gRegValue[11] = regs->s11;
    GoOnline();
    if (!gOnLine) return;
    HoldOtherOperations();

    const std::optional<int32_t> bitRate = LocalBitRate();
    if (!bitRate) {
        Refuse("The local modem's transmit bit rate is not known. Nothing has been sent.");
        return;
    }
    gFileName.clear();
    const std::optional<std::string> path = ChooseFileToRead(kDialogTitle, kDialogFilter);
    // The run ended while the dialog was up: the main window and the port are gone.
    if (!port().portOpen()) return;
    if (!path) {
        GiveControlsBack();
        return;
    }
    gFileName = *path;
    const std::optional<int32_t> size = OpenFileToSend(*path, *regs);
    if (!size) return;

    ShowUploadWindow(*path, *size);
    gUploadAbort = false;
    const SentFile sent = SendFileBytes(*regs, *size, UploadEstimate(*size, *bitRate, regs->s8), *bitRate);
    open_files::Close(open_files::kSendFile);
    if (sent.end == SendEnd::PortClosed) {
        UnloadFrmUpload();
        return;
    }
    platform::setMousePointer(platform::Pointer::Default);
    ShowResult(sent, *size);
    gUploadDone = false;
    UnloadFrmUpload();
    GiveControlsBack();
    // A close of the main window during the transfer halted it; now it goes on.
    CarryOutHeldActions();
}

#include "link/command_exchange.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include "config/frm_comm.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/serial_control.h"
#include "platform/settings_store.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

platform::SerialControl& port() {
    platform::SerialControl* control = frmMain().MSComm1.get();
    if (!control) throw std::logic_error("the main window has no serial control");
    return *control;
}

double now() {
    return platform::clock().monotonic();
}

// How many waits are on the call stack: window events (a close among them) run only inside one.
int gWaitsRunning = 0;

struct WaitRunning {
    WaitRunning() { ++gWaitsRunning; }
    ~WaitRunning() { --gWaitsRunning; }
    WaitRunning(const WaitRunning&) = delete;
    WaitRunning& operator=(const WaitRunning&) = delete;
};

// Durations run on the monotonic clock: a wait across midnight still lasts exactly its time.
void pauseWithEvents(double seconds) {
    const WaitRunning running;
    const double deadline = now() + seconds;
    while (deadline > now()) platform::DoEvents();
}

void echo(const std::string& text) {
    if (gViewCommands) frmMain().txtTerminal->append(text);
}

// A reply is echoed on a line of its own unless it brought its own line end.
void echoReply(const std::string& reply) {
    echo(reply.find(vb::LF) == std::string::npos ? reply + vb::vbCrLf : reply);
}

// The port number kept in the settings store; nothing when it is missing or not a 16-bit number.
std::optional<int16_t> storedCommPort() {
    const auto number = vb::Number(platform::GetSetting("KestrovinPC", "Comms", "CommPort"));
    if (!number) return std::nullopt;
    const double rounded = vb::RoundHalfEven(*number);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

bool tryOpenCommPort() {
    try {
        platform::SerialControl& serial = port();
        if (serial.portOpen()) serial.setPortOpen(false);
        const auto stored = storedCommPort();
        if (!stored) return false;
        gCommPort = *stored;
        serial.setCommPort(gCommPort);
        serial.setSettings(vb::Str(gPCBaudTable[gPCBaudIndex]) + ",N,8,1");
        serial.setHandshaking(0);
        serial.setPortOpen(true);
    } catch (const platform::SerialError& e) {
        // The box's text is fixed; the device's own reason (busy, absent, no permission) goes to the log.
        std::fprintf(stderr, "KestrovinPC: COM%d: %s\n", static_cast<int>(gCommPort), e.what());
        return false;
    } catch (const std::out_of_range&) {  // a speed index outside the table
        return false;
    }
    gPortOpen = true;
    return true;
}

}  // namespace

void OpenCommPort() {
    if (tryOpenCommPort()) return;
    platform::MsgBox("Unable to Initialize PC Comm Port", platform::vbExclamation, "Kestrovin PC");
    gPortOpen = false;
    frmComm().ShowModal();
}

void SendCommand(const std::string& command) {
    port().output(command + vb::CR);
    echo(command + vb::vbCrLf);
}

std::string WaitForResponse(float seconds, int16_t count) {
    const WaitRunning running;
    platform::SerialControl& serial = port();
    const int remembered = serial.inputLen();
    const int wanted = count + 1;
    const double deadline = now() + seconds;
    std::string reply;
    while (deadline > now()) {
        if (serial.inBufferCount() != 0) {
            // Never more than the count asks for: the rest belongs to the next reader.
            serial.setInputLen(wanted - static_cast<int>(reply.size()));
            reply += serial.input();
            if (static_cast<int>(reply.size()) >= wanted) break;
        }
        platform::DoEvents();
    }
    serial.setInputLen(remembered);
    echoReply(reply);
    if (!reply.empty() && !IsNoRemoteReply(reply)) return vb::UCase(reply);

    // The local modem's "no remote" notice may still be on its way: give it one more second.
    pauseWithEvents(1.0);
    if (serial.inBufferCount() != 0 || !reply.empty()) reply += serial.input();
    if (!IsNoRemoteReply(reply)) return "";
    echo(reply + vb::vbCrLf);
    return reply;
}

std::string WaitAndReadPort(float seconds) {
    pauseWithEvents(seconds);
    platform::SerialControl& serial = port();
    std::string text;
    if (serial.inBufferCount() >= 1) text = serial.input();
    echoReply(text);
    return text;
}

std::string ReadCharacters(int16_t count) {
    const WaitRunning running;
    platform::SerialControl& serial = port();
    const double start = now();
    double lastSample = std::numeric_limits<double>::lowest();  // the first pass never times out
    while (serial.inBufferCount() < count && !(start + gRemoteTimeout + 1.0 < lastSample)) {
        lastSample = now();
        platform::DoEvents();
    }
    serial.setInputLen(count);
    std::string text = serial.input();
    serial.setInputLen(0);
    if (text.empty() && !gReleaseFormOpen) frmNoLocal().ShowModal();
    return text;
}

void DelaySeconds(float seconds) {
    pauseWithEvents(seconds);
}

int32_t HexToLong(const std::string& text) {
    return vb::CLng(vb::Val("&H" + vb::UCase(vb::Trim(text))));
}

bool AnyWaitRunning() {
    return gWaitsRunning > 0;
}

bool IsNoRemoteReply(const std::string& reply) {
    return reply.find(kNoRemotePhrase) != std::string::npos;
}

bool LocalModemLost(const std::string& reply) {
    if (!reply.empty()) return false;
    frmNoLocal().ShowModal();
    return true;
}

bool NoAnswer(const std::string& reply) {
    if (LocalModemLost(reply)) return true;
    if (!IsNoRemoteReply(reply)) return false;
    ShowNoRemote();
    return true;
}

std::optional<std::string> AskLocalModem(const std::string& command, float seconds, int16_t count) {
    SendCommand(command);
    std::string reply = WaitForResponse(seconds, count);
    if (LocalModemLost(reply)) return std::nullopt;
    return reply;
}

std::optional<std::string> AskRemoteUnit(const std::string& command, float seconds, int16_t count) {
    SendCommand(command);
    std::string reply = WaitForResponse(seconds, count);
    if (NoAnswer(reply)) return std::nullopt;
    return reply;
}

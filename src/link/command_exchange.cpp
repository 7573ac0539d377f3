#include "link/command_exchange.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include "link/comm_port.h"
#include "link/conversation.h"
#include "link/link_events.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/serial_control.h"
#include "platform/settings_store.h"

namespace {

// The local modem's "no remote" notice may trail a reply by this much.
constexpr double kLateNoticeSeconds = 1.0;
// A read of single characters allows the remote time-out and this much more.
constexpr double kReadMarginSeconds = 1.0;
// How long a break holds the line.
constexpr float kBreakSeconds = 0.3f;
// How often a quiet wait, which processes no window events, looks at the port.
constexpr int kQuietPollMs = 10;

platform::SerialControl& port() {
    return CommPort();
}

double now() {
    return platform::clock().monotonic();
}

// How many waits are on the call stack: window events (a close among them) run only inside one.
int gWaitsRunning = 0;

// Durations run on the monotonic clock: a wait across midnight still lasts exactly its time.
void pauseWithEvents(double seconds) {
    const WaitRunning running;
    const double deadline = now() + seconds;
    while (deadline > now()) DoEventsInWait();
}

void echo(const std::string& text) {
    if (gViewCommands) AppendToTerminal(text);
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
    linkEvents().CommPortUnavailable();
}

void SendCommand(const std::string& command) {
    NoteCommandSent(command);
    port().output(command + vb::CR);
    echo(command + vb::vbCrLf);
}

// The break lasts its time however the clock of the day runs meanwhile.
void SendBreak() {
    port().setBreak(true);
    pauseWithEvents(kBreakSeconds);
    port().setBreak(false);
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
        DoEventsInWait();
    }
    serial.setInputLen(remembered);
    echoReply(reply);
    if (!reply.empty() && !IsNoRemoteReply(reply)) return vb::UCase(reply);

    // The local modem's "no remote" notice may still be on its way.
    pauseWithEvents(kLateNoticeSeconds);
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
    WaitForCharacters(count, now() + gRemoteTimeout + kReadMarginSeconds);
    std::string text = ReadUpTo(count);
    if (text.empty() && !gReleaseFormOpen) linkEvents().LocalModemLost();
    return text;
}

bool WaitForCharacters(int count, double deadline, PollPause pause) {
    const WaitRunning running;
    platform::SerialControl& serial = port();
    bool sampled = false;
    double lastSample = 0;
    while (serial.inBufferCount() < count) {
        if (sampled && lastSample > deadline) return false;
        lastSample = now();
        sampled = true;
        if (pause == PollPause::Events)
            DoEventsInWait();
        else
            platform::Sleep(kQuietPollMs);
    }
    return true;
}

std::string ReadUpTo(int count) {
    platform::SerialControl& serial = port();
    serial.setInputLen(count);
    std::string text = serial.input();
    serial.setInputLen(0);
    return text;
}

void DelaySeconds(float seconds) {
    pauseWithEvents(seconds);
}

int32_t HexToLong(const std::string& text) {
    return vb::CLng(vb::Val("&H" + vb::UCase(vb::Trim(text))));
}

float RemoteTimeoutFromS7(int16_t s7) {
    return static_cast<float>(BoundedS7(s7)) * 0.5f + 2.0f;
}

std::string RemoteCommand(int16_t id, const std::string& text) {
    return "ATEC" + vb::Dec(id) + text;
}

bool AnyWaitRunning() {
    return gWaitsRunning > 0;
}

WaitRunning::WaitRunning() {
    ++gWaitsRunning;
    NoteModemAvailability();
}

WaitRunning::~WaitRunning() {
    --gWaitsRunning;
    NoteModemAvailability();
}

void DoEventsInWait() {
    const EventsInsideWait events;
    platform::DoEvents();
}

void ProcessEventsInWait() {
    const EventsInsideWait events;
    platform::ProcessEvents();
}

bool IsNoRemoteReply(const std::string& reply) {
    return reply.find(kNoRemotePhrase) != std::string::npos;
}

bool LocalModemLost(const std::string& reply) {
    if (!reply.empty()) return false;
    linkEvents().LocalModemLost();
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

#pragma once
// The simulated modem program as its own process, serving on a pseudo-terminal, and the transcript it
// writes when it ends: every line the program sent and every piece the modem put on the line.
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

// Generous: a slow machine must pass; nothing measures how long the program takes.
constexpr int kProcessMs = 10000;

class ModemSimProcess {
  public:
    // Starts modem-sim with `args` and waits for its "READY <slave>" line.
    explicit ModemSimProcess(const QStringList& args) {
        const char* buildDir = std::getenv("KESTROVIN_BUILD_DIR");
        if (!buildDir) throw std::runtime_error("KESTROVIN_BUILD_DIR is not set (run through ctest)");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString(buildDir) + "/tools/modem-sim/modem-sim", args);
        if (!process_.waitForStarted(kProcessMs)) throw std::runtime_error("modem-sim did not start");
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kProcessMs)) throw std::runtime_error("modem-sim never got ready");
        ready_ = process_.readLine().trimmed().toStdString();
    }
    ~ModemSimProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(kProcessMs)) process_.kill();
        process_.waitForFinished(kProcessMs);
    }
    ModemSimProcess(const ModemSimProcess&) = delete;
    ModemSimProcess& operator=(const ModemSimProcess&) = delete;

    const std::string& readyLine() const { return ready_; }

    // Ends it as its user would (the end of its standard input); true when it wrote its transcript and
    // exited cleanly.
    bool finish() {
        process_.closeWriteChannel();
        return process_.waitForFinished(kProcessMs) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

  private:
    QProcess process_;
    std::string ready_;
};

// One line of the transcript file.
struct TranscriptEntry {
    std::string kind;  // "host", "host-raw", "modem", "port-open", "port-close", ...
    bool onLine = false;
    std::string bytes;  // control bytes written back from their \r, \n, \\ and \xNN forms
};

inline std::string unescaped(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r') {
            bytes += '\r';
        } else if (c == 'n') {
            bytes += '\n';
        } else if (c == 'x' && i + 2 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

// Each line: the time, the kind, for host lines "(on line)" when the modem was on line, then the text.
inline std::vector<TranscriptEntry> readTranscript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no transcript at " + path.toStdString());
    const std::string onLineMark = "(on line)";
    std::vector<TranscriptEntry> entries;
    while (!file.atEnd()) {
        std::string line = file.readLine().toStdString();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        const size_t timeAt = line.find_first_not_of(' ');
        const size_t timeEnd = timeAt == std::string::npos ? timeAt : line.find(' ', timeAt);
        if (timeEnd == std::string::npos) continue;
        const size_t kindAt = timeEnd + 1;
        const size_t kindEnd = line.find(' ', kindAt);
        TranscriptEntry entry;
        entry.kind = line.substr(kindAt, kindEnd - kindAt);
        std::string rest = kindEnd == std::string::npos ? "" : line.substr(kindEnd + 1);
        if (entry.kind == "host" && rest.rfind(onLineMark, 0) == 0) {
            entry.onLine = true;
            rest.erase(0, std::min(rest.size(), onLineMark.size() + 1));
        }
        entry.bytes = unescaped(rest);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace e2e

#pragma once
// Everything that crossed the serial line, both ways, with its time: what a test reads to see which command
// lines the program sent and what the modem answered.
#include <string>
#include <utility>
#include <vector>

namespace modemsim {

struct TranscriptEvent {
    enum class Kind {
        HostLine,   // a line the program sent, without its CR (a LF right after the CR is dropped too)
        HostRaw,    // "+++" written on its own, without CR: the escape
        ModemSent,  // bytes the modem put on the line, as one piece
        BreakOn,
        BreakOff,
        PortOpen,
        PortClose,
        HostPing,  // one raw letter the program wrote in ping mode ("ATT4" until "X"), taken as it came
    };
    double time = 0;
    Kind kind = Kind::HostLine;
    std::string text;
    bool onLine = false;  // host lines: the modem was on line when the line began to arrive
};

class Transcript {
  public:
    // What the program wrote at `time`; complete lines become events, a partial line waits for its CR.
    void hostBytes(double time, const std::string& bytes, bool onLine);
    void add(double time, TranscriptEvent::Kind kind, std::string text = {});
    // The modem left on-line mode: data that never got its CR is a line of its own, not the start of the
    // next command.
    void endOnLineData(double time);

    const std::vector<TranscriptEvent>& events() const { return events_; }
    // The lines the program sent while the modem was in command mode, in order.
    std::vector<std::string> commandsSent() const;
    // Every line the program sent, in either mode.
    std::vector<std::string> hostLines() const;
    // Everything the modem sent, joined.
    std::string modemText() const;
    // The letters the program wrote in ping mode, in order, joined.
    std::string pingLetters() const;
    // Break changes as (time, on).
    std::vector<std::pair<double, bool>> breaks() const;
    // One event a line: its time in seconds, who, and the text with control bytes written as \r, \n, \xNN.
    std::string toText() const;

  private:
    std::vector<TranscriptEvent> events_;
    std::string partial_;
    bool partialOnLine_ = false;
    bool dropLf_ = false;
};

}  // namespace modemsim

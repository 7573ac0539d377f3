#pragma once
// The modem-sim program's command line: where to serve, and the scenario the simulated modems play.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modem-sim/sim_modem.h"

namespace modemsim {

struct Scenario {
    std::string link;        // the symlink to the pseudo-terminal's slave
    std::string transcript;  // where the transcript goes at the end; empty: nowhere
    bool watchStdin = true;  // end at the end of standard input

    bool remotePresent = true;
    int remoteId = 7;
    UnitType remoteType = UnitType::Modem;
    std::optional<double> rangeMetres;
    std::optional<long> bufferBytes;
    bool silentRemote = false;
    bool busyRemote = false;
    bool burnReleased = false;
    int garbledStatus = 0;
    std::vector<std::pair<int, int>> remoteRegs;
    std::optional<std::string> answerLines;  // the payload of the packet that answers each typed line
    // The unit answers interrogations on this frequency (0: it does not transpond) with pings at 7.5 kHz;
    // a release unit lets go at the tone command "A" sent there.
    int transponderHz = 7000;
    ReleaseState releaseState = ReleaseState::Armed;
    bool tilted = false;
    bool releaseBatteryLow = false;
    // Its release command.
    std::optional<long> releaseCode;
    std::optional<ReleaseConfirmation> confirmation;
    std::optional<double> confirmAfter;
    std::optional<double> burnAfter;
    bool burnNever = false;
    size_t burnSplitAt = 0;

    bool silentLocal = false;
    bool busyLocal = false;
    bool echo = false;
    std::optional<CoprocessorBanner> banner;  // S9 starts at 0 so that start-up switches it on
    QueryForm queryForm = QueryForm::Mixed;
    std::optional<double> acousticOverhead;
    size_t chunkBytes = 0;
    std::vector<std::pair<int, int>> localRegs;
};

// The scenario, or an error text naming the option that is unknown, incomplete or malformed.
struct ParsedCommandLine {
    Scenario scenario;
    std::string error;
};
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage();

// Puts the scenario into the modem: local registers and faults, and the remote unit.
void applyScenario(const Scenario& scenario, SimModem& modem);

// A remote unit that answers every line typed to it on line (ended by CR) with a data packet carrying
// `payload`, one acoustic round trip later. poll() looks at what has reached the unit since its last call.
class LineAnswers {
  public:
    LineAnswers(int remoteId, std::string payload) : id_(remoteId), payload_(std::move(payload)) {}
    void poll(SimModem& modem);

  private:
    int id_;
    std::string payload_;
    size_t seen_ = 0;
};

}  // namespace modemsim

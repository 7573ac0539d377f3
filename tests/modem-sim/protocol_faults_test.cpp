// The simulated modem's record of what the program sent against the mode it was in: a command line on line
// (it reaches the remote unit as data) and an escape in command mode. Text and file bytes on line, and every
// command in command mode, are no fault.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "sim_line.h"

namespace simtest {
namespace {

using Fault = modemsim::ProtocolFault;
using FaultKind = Fault::Kind;

struct Write {
    double at;  // seconds from the start, with the modem on line
    std::string bytes;
};

struct FaultCase {
    const char* name;
    std::vector<Write> writes;
    std::vector<std::pair<FaultKind, std::string>> faults;  // kind and line, in order
    std::string remoteReceived;                             // what went to the unit as data
    bool onLineAfter;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ProtocolFaults : public SimLine, public ::testing::WithParamInterface<FaultCase> {
  protected:
    ProtocolFaults() {
        modem.addRemote(7);
        modem.setOnLine(true);
    }
};

TEST_P(ProtocolFaults, AreRecordedWhileTheModemBehavesAsARealOne) {
    const FaultCase& c = GetParam();
    for (const Write& w : c.writes) {
        after(w.at - t);
        modem.hostWrite(w.bytes);
    }
    after(2.0);

    std::vector<std::pair<FaultKind, std::string>> seen;
    for (const Fault& f : modem.protocolFaults()) seen.emplace_back(f.kind, f.line);
    EXPECT_EQ(seen, c.faults);
    EXPECT_EQ(modem.remote(7).received, c.remoteReceived);
    EXPECT_EQ(modem.onLine(), c.onLineAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProtocolFaults,
    ::testing::Values(
        FaultCase{"TypedTextIsData",
                  {{0, "hello\r\n"}, {1, "what +++ now\r"}},
                  {},
                  "hello\r\nwhat +++ now\r",
                  true},
        // The modem cannot tell a typed line that begins with "at" from a command: the test that reads the
        // record knows whether it typed anything.
        FaultCase{"ATypedLineThatBeginsWithAtIsNotedToo",
                  {{0, "at last\r"}},
                  {{FaultKind::CommandLineOnLine, "at last"}},
                  "at last\r",
                  true},
        FaultCase{"ReturnOnLineIsACommandOnLine",
                  {{0, "ATO\r"}},
                  {{FaultKind::CommandLineOnLine, "ATO"}},
                  "ATO\r",
                  true},
        FaultCase{"LowerCaseAfterTextWithItsLineFeed",
                  {{0, "hi\r\n"}, {0.2, "at$v7\r"}},
                  {{FaultKind::CommandLineOnLine, "\nat$v7"}},
                  "hi\r\nat$v7\r",
                  true},
        // A command sent before the escape's guard time ran out: the escape was data, and so is the command.
        FaultCase{"CommandInsideTheEscapesGuard",
                  {{0, "+++"}, {0.2, "ATR7\r"}},
                  {{FaultKind::CommandLineOnLine, "+++ATR7"}},
                  "+++ATR7\r",
                  true},
        FaultCase{"EscapeThenCommandsAreNoFault",
                  {{0, "+++"}, {1, "ATR7\r"}, {7, "ATO\r"}, {8, "+++\r"}, {9, "ATV\r"}},
                  {},
                  "",
                  false},
        FaultCase{"SecondEscapeInCommandMode",
                  {{0, "+++"}, {1, "+++"}, {2, "ATV\r"}},
                  {{FaultKind::EscapeInCommandMode, "+++"}},
                  "",
                  false},
        // Four pluses in a row are one stray escape.
        FaultCase{"EscapeWithItsCarriageReturnInCommandMode",
                  {{0, "+++\r"}, {1, "++++\r"}},
                  {{FaultKind::EscapeInCommandMode, "+++"}},
                  "",
                  false}),
    testing_support::CaseName());

class FaultRecord : public SimLine {};

TEST_F(FaultRecord, ACommandAfterAStrayEscapeInCommandModeStillRunsAndTheFaultHasItsTime) {
    after(0.25);
    EXPECT_EQ(exchange("+++ATS14=9"), "OK\r\n");
    EXPECT_EQ(modem.reg(14), 9);
    ASSERT_EQ(modem.protocolFaults().size(), 1u);
    EXPECT_EQ(describe(modem.protocolFaults()[0]), "0.250 s in command mode: \"+++\"");
}

TEST_F(FaultRecord, StoredRegistersFollowAndWOnly) {
    exchange("ATS6=3");
    EXPECT_EQ(modem.reg(6), 3);
    EXPECT_EQ(modem.storedRegisters().at(6), 8);
    exchange("AT&W");
    EXPECT_EQ(modem.storedRegisters(), modem.registers());
}

}  // namespace
}  // namespace simtest

// The modem-sim program's command line.
#include "modem-sim/scenario.h"

#include <gtest/gtest.h>

#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::parseCommandLine;

// Each case must give this exact message; a value outside its range is refused, such as remote ID
// 100, register value 300 or transponder 16000.
TEST(CommandLine, Errors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "--link PATH is required"},
        {{"--link"}, "option --link needs a valid value"},
        {{"--link", "/tmp/x", "--loud"}, "unknown option --loud"},
        {{"--link", "/tmp/x", "--remote-id", "100"}, "option --remote-id needs a valid value"},
        {{"--link", "/tmp/x", "--remote-type", "3"}, "option --remote-type needs a valid value"},
        {{"--link", "/tmp/x", "--range-m", "far"}, "option --range-m needs a valid value"},
        {{"--link", "/tmp/x", "--reg", "7"}, "option --reg needs a valid value"},
        {{"--link", "/tmp/x", "--reg", "7=300"}, "option --reg needs a valid value"},
        {{"--link", "/tmp/x", "--banner", "loud"}, "option --banner needs a valid value"},
        {{"--link", "/tmp/x", "--transponder", "16000"}, "option --transponder needs a valid value"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error);
}

class Scenario : public SimLine {
  protected:
    void apply(const std::vector<std::string>& args) {
        const auto parsed = parseCommandLine(args);
        // A failed assertion ends only apply, and the scenario is then not applied.
        ASSERT_EQ(parsed.error, "");
        modemsim::applyScenario(parsed.scenario, modem);
    }
};

TEST_F(Scenario, RemoteUnitAndItsFaults) {
    apply({"--link", "/tmp/x", "--remote-id", "12", "--remote-type", "2", "--range-m", "1234.5",
           "--burn-released", "--buffer-bytes", "5000", "--garbled-status", "1", "--remote-reg", "6=3"});
    // The remote ID also goes into the local modem's S14, the register that chooses which unit
    // on-line text is sent to.
    EXPECT_EQ(modem.reg(14), 12);
    const modemsim::RemoteUnit& unit = modem.remote(12);
    // The remote type is stored in the unit's register 44, the register ER44 reads.
    EXPECT_EQ(unit.regs.at(44), 2);
    EXPECT_EQ(unit.regs.at(6), 3);
    EXPECT_DOUBLE_EQ(unit.rangeMetres, 1234.5);
    EXPECT_TRUE(unit.burnReleased);
    EXPECT_EQ(unit.bufferBytes, 5000);
    EXPECT_EQ(unit.garbledStatusReplies, 1);
}

TEST_F(Scenario, TheUnitTranspondsOnSevenKilohertzUnlessToldOtherwise) {
    apply({"--link", "/tmp/x"});
    // With no options the unit listens on 7000 Hz and answers on 7.5 kHz.
    EXPECT_EQ(modem.remote(7).listenHz, 7000);
    EXPECT_DOUBLE_EQ(modem.remote(7).replyKHz, 7.5);
    EXPECT_EQ(modem.remote(7).releaseCommand, 0);  // a plain modem has nothing to let go

    // apply runs again on the same modem, and unit 7 is set anew from these options.
    apply({"--link", "/tmp/x", "--remote-type", "1", "--transponder", "12500"});
    EXPECT_EQ(modem.remote(7).listenHz, 12500);
    EXPECT_EQ(modem.remote(7).releaseCommand, 'A');

    // A transponder frequency of 0 is accepted, unlike 16000.
    apply({"--link", "/tmp/x", "--transponder", "0"});
    EXPECT_EQ(modem.remote(7).listenHz, 0);
}

TEST_F(Scenario, ReleaseUnitState) {
    apply({"--link", "/tmp/x", "--remote-type", "1", "--release-state", "released", "--tilted",
           "--release-battery-low"});
    const modemsim::RemoteUnit& unit = modem.remote(7);
    EXPECT_EQ(unit.releaseState, modemsim::ReleaseState::Released);
    EXPECT_TRUE(unit.tilted);
    EXPECT_TRUE(unit.batteryLow);
    // An unknown release state is refused at parsing, before anything reaches the modem.
    EXPECT_EQ(parseCommandLine({"--link", "/tmp/x", "--release-state", "gone"}).error,
              "option --release-state needs a valid value");
}

TEST_F(Scenario, LocalModemAndItsFaults) {
    apply({"--link", "/tmp/x", "--echo", "--banner", "other", "--reg", "7=20", "--query-form", "tagged",
           "--overhead", "0.5", "--chunk", "4", "--no-remote", "--busy-local"});
    EXPECT_TRUE(modem.echo());
    // A banner other than the expected one still leaves S9 at 0 until the coprocessor is switched
    // on.
    EXPECT_EQ(modem.reg(9), 0);
    EXPECT_EQ(modem.options.banner, modemsim::CoprocessorBanner::Other);
    EXPECT_EQ(modem.reg(7), 20);
    EXPECT_EQ(modem.options.queryForm, modemsim::QueryForm::AllTagged);
    EXPECT_DOUBLE_EQ(modem.options.acousticOverhead, 0.5);
    EXPECT_EQ(modem.options.chunkBytes, 4u);
    EXPECT_TRUE(modem.options.busy);
    EXPECT_FALSE(modem.hasRemote(7));

    // No --no-remote this time, so unit 7 exists again and can be made silent.
    apply({"--link", "/tmp/x", "--silent-local", "--silent-remote", "--no-coprocessor"});
    EXPECT_TRUE(modem.options.silent);
    EXPECT_TRUE(modem.remote(7).silent);
    EXPECT_EQ(modem.options.banner, modemsim::CoprocessorBanner::Absent);
}

TEST(CommandLine, ProgramOptions) {
    const auto parsed = parseCommandLine({"--link", "/tmp/x", "--transcript", "/tmp/t.txt", "--no-stdin"});
    EXPECT_EQ(parsed.scenario.link, "/tmp/x");
    EXPECT_EQ(parsed.scenario.transcript, "/tmp/t.txt");
    // --no-stdin clears watchStdin.
    EXPECT_FALSE(parsed.scenario.watchStdin);
}

}  // namespace
}  // namespace simtest

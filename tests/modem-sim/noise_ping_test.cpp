// The noise stream's scripted levels and the ping mode's raw letters, read the way the program reads
// them: the noise samples around their "-", the ping letters one by one without any line end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::TranscriptEvent;

class NoiseScript : public SimLine {
  protected:
    // The samples that arrived within `seconds`, each as its "hh-hh".
    std::vector<std::string> samples(double seconds) {
        std::vector<std::string> found;
        const std::string text = after(seconds);
        for (size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1))
            found.push_back(text.substr(dash - 2, 5));
        return found;
    }
};

TEST_F(NoiseScript, SamplesFollowTheScriptThenRepeatTheLast) {
    modem.options.noiseScript = {{0x5A, 0x3C}, {0x10, 0x20}, {0x7F, 0x01}};
    modem.hostWrite("ATT2\r");
    EXPECT_EQ(samples(1.1), (std::vector<std::string>{"5A-3C", "10-20", "7F-01", "7F-01"}));
    EXPECT_EQ(samples(0.5), (std::vector<std::string>{"7F-01", "7F-01"}));
}

TEST_F(NoiseScript, AStoppingScriptFallsSilentUntilAtt1) {
    modem.options.noiseScript = {{0x30, 0x31}};
    modem.options.noiseScriptStops = true;
    modem.hostWrite("ATT2\r");
    EXPECT_EQ(samples(2.0), (std::vector<std::string>{"30-31"}));
    EXPECT_TRUE(modem.noiseRunning());  // still in noise mode: only the samples stopped
    EXPECT_EQ(exchange("ATT1", 1.0), "OK\r\n");
    EXPECT_FALSE(modem.noiseRunning());
}

TEST_F(NoiseScript, PhaseAndIntervalPlaceTheSamples) {
    modem.options.noiseInterval = 1.0;
    modem.options.noisePhase = -0.5;
    modem.options.noiseScript = {{0x01, 0x02}, {0x03, 0x04}};
    modem.hostWrite("ATT2\r");
    EXPECT_TRUE(samples(0.45).empty());
    EXPECT_EQ(samples(0.1), (std::vector<std::string>{"01-02"}));  // at 0.5 s
    EXPECT_EQ(samples(1.0), (std::vector<std::string>{"03-04"}));  // at 1.5 s
}

TEST_F(NoiseScript, ANewRunStartsTheScriptAgain) {
    modem.options.noiseScript = {{0x11, 0x12}, {0x13, 0x14}};
    modem.hostWrite("ATT2\r");
    samples(1.0);
    exchange("ATT1", 1.0);
    modem.hostWrite("ATT2\r");
    EXPECT_EQ(samples(0.3), (std::vector<std::string>{"11-12"}));
}

class PingMode : public SimLine {
  protected:
    // The modem's events of one kind, as their texts.
    std::vector<std::string> events(TranscriptEvent::Kind kind) const {
        std::vector<std::string> texts;
        for (const auto& e : modem.transcript().events())
            if (e.kind == kind) texts.push_back(e.text);
        return texts;
    }
};

TEST_F(PingMode, Att4AnswersAndLettersActWithoutLineEnds) {
    EXPECT_EQ(exchange("ATT4", 1.0), "OK\r\n");
    ASSERT_TRUE(modem.pingMode());
    EXPECT_EQ(modem.pingKHz(), 3);

    modem.hostWrite("P");
    EXPECT_TRUE(modem.pinging());
    modem.hostWrite("F42K");
    EXPECT_EQ(modem.pingKHz(), 42);
    modem.hostWrite("S");
    EXPECT_FALSE(modem.pinging());
    EXPECT_EQ(after(1.0), "");  // the letters are not answered

    EXPECT_EQ(events(TranscriptEvent::Kind::HostPing),
              (std::vector<std::string>{"P", "F", "4", "2", "K", "S"}));
    EXPECT_EQ(modem.commandsSent(), (std::vector<std::string>{"ATT4"}));  // no letter made a line
}

TEST_F(PingMode, XLeavesTheModeAndCommandsWorkAgain) {
    exchange("ATT4", 1.0);
    modem.hostWrite("P");
    modem.hostWrite("X");
    EXPECT_FALSE(modem.pingMode());
    EXPECT_FALSE(modem.pinging());
    EXPECT_EQ(after(1.0), "OK\r\n");
    EXPECT_EQ(exchange("ATO", 1.0), "CONNECT\r\n");
    EXPECT_EQ(modem.transcript().pingLetters(), "PX");
    EXPECT_EQ(modem.commandsSent(), (std::vector<std::string>{"ATT4", "ATO"}));
}

TEST_F(PingMode, CommandLinesAreNotUnderstoodInPingMode) {
    exchange("ATT4", 1.0);
    EXPECT_EQ(exchange("ATO", 2.0), "");  // three letters that mean nothing here, and a CR
    EXPECT_TRUE(modem.pingMode());
    EXPECT_FALSE(modem.onLine());
    EXPECT_EQ(modem.transcript().pingLetters(), "ATO\r");
}

TEST_F(PingMode, FrequenciesOutsideTheBandOrIncompleteAreNotTaken) {
    struct Case {
        const char* letters;
        int kHz;
    };
    const Case cases[] = {{"F2K", 3}, {"F43K", 3}, {"FK", 3},   {"F9", 3},
                          {"F9P", 3}, {"F3K", 3},  {"F17K", 17}};
    for (const Case& c : cases) {
        SimLine::t = 0;
        modemsim::SimModem fresh{[this] { return t; }};
        fresh.hostWrite("ATT4\r");
        fresh.hostWrite(c.letters);
        EXPECT_EQ(fresh.pingKHz(), c.kHz) << c.letters;
    }
}

}  // namespace
}  // namespace simtest

// A remote unit that answers each line typed to it on line with a data packet (--answer-lines).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "modem-sim/replies.h"
#include "modem-sim/scenario.h"
#include "sim_line.h"

namespace simtest {
namespace {

class LineAnswersTest : public SimLine {
  protected:
    LineAnswersTest() {
        const auto parsed =
            modemsim::parseCommandLine({"--link", "/tmp/x", "--answer-lines", kPayload, "--overhead", "0.5"});
        EXPECT_EQ(parsed.error, "");
        modemsim::applyScenario(parsed.scenario, modem);
        answers.emplace(parsed.scenario.remoteId, *parsed.scenario.answerLines);
        modem.setOnLine(true);
    }
    // The program types `bytes`; what the modem sends back within `seconds`.
    std::string type(const std::string& bytes, double seconds) {
        modem.hostWrite(bytes);
        answers->poll(modem);
        return after(seconds);
    }

    static constexpr const char* kPayload = "depth 12 m\r\nall well";
    const std::string packet = modemsim::reply::dataPacket(kPayload);
    std::optional<modemsim::LineAnswers> answers;
};

TEST_F(LineAnswersTest, EachTypedLineIsAnsweredAfterTheRoundTrip) {
    // 500 m there and back at 1500 m/s, and the overhead: 1.1667 s.
    EXPECT_EQ(type("hello\r\n", 1.1), "");
    EXPECT_EQ(after(0.1), packet);
    EXPECT_EQ(modem.remote(7).received, "hello\r\n");

    // A line typed in pieces is answered once, when its CR comes; two lines at once get two answers.
    EXPECT_EQ(type("ab", 2.0), "");
    EXPECT_EQ(type("c\r", 2.0), packet);
    EXPECT_EQ(type("x\ry\r", 2.0), packet + packet);
}

TEST_F(LineAnswersTest, NoUnitNoAnswer) {
    modem.removeRemote(7);
    EXPECT_EQ(type("hello\r\n", 5.0), "");
}

}  // namespace
}  // namespace simtest

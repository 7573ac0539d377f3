// Reading a status reply's fields is a value with no window behind it: each field as the reply carries it,
// and everything from the first bad field on left empty.
#include <gtest/gtest.h>

#include "link/shared_state.h"
#include "operations/remote_status.h"

namespace {

class StatusFieldsTest : public ::testing::Test {
  protected:
    StatusFieldsTest() {
        ResetSharedState();
        gLoggerCapacity = 720896;
    }
    ~StatusFieldsTest() override { ResetSharedState(); }
};

const std::string kReply =
    "V=12.5V XMIT=18.2V#BUF=00001234 S04=04 S06=08 S14=00 S15=02 S09=01 AGC:45 SPD:-01.5 CRC:PASS";

TEST_F(StatusFieldsTest, AGoodReplyGivesEveryField) {
    const StatusFields f = ReadStatusFields(kReply);
    EXPECT_EQ(f.bufferBytes, 1234.0);
    EXPECT_EQ(f.rateIndex, 3);
    EXPECT_EQ(f.powerLevel, 8);
    EXPECT_EQ(f.partner, 0.0);
    EXPECT_EQ(f.loggerOn, true);
    EXPECT_EQ(f.coprocessor, true);
    EXPECT_EQ(f.agc, 45);
    EXPECT_EQ(f.speedKnots, -1.5);
}

TEST_F(StatusFieldsTest, ReadingStopsAtTheFirstBadField) {
    std::string reply = kReply;
    reply.replace(reply.find("S06=08"), 6, "S06=09");  // power beyond 8
    const StatusFields f = ReadStatusFields(reply);
    EXPECT_EQ(f.rateIndex, 3);
    EXPECT_FALSE(f.powerLevel);
    EXPECT_FALSE(f.partner);
    EXPECT_FALSE(f.speedKnots);
}

}  // namespace

// The transfer's arithmetic: the size limit without handshaking, the transmission estimate and the wait
// after a halt, with the figures a field engineer checks them by.
#include <gtest/gtest.h>

#include <string>

#include "transfer/upload.h"
#include "transfer/upload_abort.h"

namespace {

TEST(UploadSizeLimit, FollowsHandshakingAndPacketRetries) {
    struct Case {
        int16_t s11, s2;
        std::optional<int32_t> limit;
    };
    const Case cases[] = {
        {0, 1, 12288},        {0, 3, 12288},        {0, 0, 16384},
        {1, 1, std::nullopt}, {2, 0, std::nullopt}, {3, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        UploadRegisters regs;
        regs.s11 = c.s11;
        regs.s2 = c.s2;
        EXPECT_EQ(UploadSizeLimit(regs), c.limit) << "S11 " << c.s11 << ", S2 " << c.s2;
    }
}

TEST(UploadSizeLimit, RefusalShowsTwoBlanksBeforeTheDigits) {
    EXPECT_EQ(FileTooLargeText(12289),
              "The size of this file is  12289 bytes. Handshaking is required to send a file of this size. "
              "Select PC Communications under Configuration in the dropdown menu and select the proper form "
              "of handshaking for your setup.");
}

TEST(UploadEstimate, CountsBlocksTheirTurnAroundAndTheForwardingDelayOfLargeFiles) {
    struct Case {
        int32_t size, bitRate;
        int16_t s8;
        double seconds;
    };
    const Case cases[] = {
        {10000, 2400, 20, 10120.0 / 300 + 3 * 1.2 + 1.0},  // 38.33 s
        {0, 2400, 20, 40.0 / 300 + 1.2},                   // an empty file still sends a block
        {4096, 2400, 20, 4176.0 / 300 + 2 * 1.2},          // an exact block adds one more; no delay term
        {4097, 2400, 20, 4177.0 / 300 + 2 * 1.2 + 1.0},
        {8192, 1066, 4, 8312.0 / 133.25 + 3 * 1.2 + 0.2},  // rates that are not a multiple of 8
        {2147483647, 15360, 255, (2147483647.0 + 40.0 * 524288) / 1920 + 529408 * 1.2 + 12.75},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(UploadEstimate(c.size, c.bitRate, c.s8), c.seconds, c.seconds * 1e-6) << c.size;
    EXPECT_NEAR(UploadEstimate(10000, 2400, 20), 38.33, 0.005);
}

TEST(UploadAbort, EscapesOnlyWhenTheForwardingDelayIsLongerThanTheGuardTime) {
    EXPECT_FALSE(AbortEscapes(0));
    EXPECT_FALSE(AbortEscapes(24));  // exactly 1.2 s
    EXPECT_TRUE(AbortEscapes(25));
    EXPECT_TRUE(AbortEscapes(255));
}

TEST(UploadAbort, WaitsForWhatTheModemStillTransmits) {
    struct Case {
        const char* what;
        float elapsed;
        int32_t count, bitRate;
        int16_t s8;
        bool escaped;
        int32_t seconds;
        bool window;
    };
    const Case cases[] = {
        // 2000 bytes left: 6.67 + 1.0 + 1.2 = 8.87 s
        {"not escaped, clock running", 10.4f, 5000, 2400, 20, false, 9, true},
        // 11100 left, 3808 of them in the last block: 7292 / 300 + 3 x 1.2 = 27.91 s
        {"escaped, clock running", 3.0f, 12000, 2400, 40, true, 28, true},
        {"clock not started: every byte is left", 0.0f, 3000, 2400, 20, false, 12, true},
        {"escaped with 4096 left: nothing to wait for", 0.0f, 4096, 2400, 40, true, 16, false},
        {"escaped with 4097 left", 0.0f, 4097, 2400, 40, true, 16, true},
        {"after 40000 bytes", 0.0f, 40000, 2400, 40, true, 135, true},
        // By the estimate all is sent: the window shows for no time.
        {"nothing left", 10.0f, 100, 2400, 20, false, -7, true},
        {"elapsed 2.5 s counts as 2 s", 2.5f, 600, 2400, 0, false, 1, true},
    };
    for (const Case& c : cases) {
        const AbortWait wait = UploadAbortWait(c.elapsed, c.count, c.bitRate, c.s8, c.escaped);
        EXPECT_EQ(wait.seconds, c.seconds) << c.what;
        EXPECT_EQ(wait.window, c.window) << c.what;
    }
}

}  // namespace

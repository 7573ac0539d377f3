// Filling the register image from a dump reply.
#include "link/register_image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/shared_state.h"
#include "platform_fixture.h"

namespace {

// Each test starts from every register S0 to S20 holding text "old" and value 99, so a test can
// tell a register the parse wrote from one it only reset.
class RegisterImage : public testing_support::PlatformFixture {
  protected:
    RegisterImage() {
        for (int i = 0; i <= 20; ++i) {
            gRegText[i] = "old";
            gRegValue[i] = 99;
        }
    }
    // The parse resets every value from S0 to S20 to zero, but writes text only for the keys it
    // finds. So each register not listed must keep "old" as its text and have 0 as its value,
    // never the 99 set up before.
    static void expectUntouched(std::initializer_list<int> except) {
        for (int i = 0; i <= 20; ++i) {
            if (std::find(except.begin(), except.end(), i) != except.end()) continue;
            EXPECT_EQ(gRegText[i].str(), "old") << "S" << i;
            EXPECT_EQ(gRegValue[i], 0) << "S" << i;
        }
    }
};

TEST_F(RegisterImage, FoundRegistersTakeTextAndValueOthersKeepTextWithValueZero) {
    const RegistersFound found = ParseSRegisterDump("S00=050 S01=001\r\nS04=006\r\nOK\r\n");
    EXPECT_EQ(found, RegistersFound().set(0).set(1).set(4));
    EXPECT_EQ(gRegText[0].str(), "050");
    EXPECT_EQ(gRegText[1].str(), "001");
    EXPECT_EQ(gRegText[4].str(), "006");
    EXPECT_EQ(gRegValue[0], 50);
    EXPECT_EQ(gRegValue[1], 1);
    EXPECT_EQ(gRegValue[4], 6);
    expectUntouched({0, 1, 4});
}

// The S04 at position 9 is found first, since lower keys are looked up first and S00 to S03 are
// missing. The look-up for S05 then starts after S04, so it misses the S05 at position 1.
TEST_F(RegisterImage, KeysAreSearchedOnlyAfterThePreviousKey) {
    EXPECT_EQ(ParseSRegisterDump("S05=002 S04=006"), RegistersFound().set(4));
    EXPECT_EQ(gRegText[4].str(), "006");
    EXPECT_EQ(gRegValue[4], 6);
    expectUntouched({4});
}

// The text is always the three characters after "=". When "12" ends the reply, a blank fills the
// third place.
TEST_F(RegisterImage, AShortFieldAtTheEndIsPaddedWithABlank) {
    ParseSRegisterDump("S20=12");
    EXPECT_EQ(gRegText[20].str(), "12 ");
    EXPECT_EQ(gRegValue[20], 12);
}

// Only upper-case keys S00 to S20 are looked up, so S21 and above and the lower-case s03 leave
// every register as it was.
TEST_F(RegisterImage, HigherRegistersAndOtherCasesChangeNothing) {
    ParseSRegisterDump("S21=001 S24=056 S40=003 s03=004");
    expectUntouched({});
}

// The fields run together, so each register reads exactly three characters. For example, "9E9"
// gives 9000000000, which is held at 32767, and "-9E" gives -9 because an exponent with no digits
// is dropped.
TEST_F(RegisterImage, ValuesAreLeadingNumbersRoundedHalfToEvenAndHeldInRange) {
    ParseSRegisterDump("S01=2.5S02=3.5S03= 7xS04=abcS05=9E9S06=-9E");
    EXPECT_EQ(gRegValue[1], 2);
    EXPECT_EQ(gRegValue[2], 4);
    EXPECT_EQ(gRegText[3].str(), " 7x");
    EXPECT_EQ(gRegValue[3], 7);
    EXPECT_EQ(gRegText[4].str(), "abc");
    EXPECT_EQ(gRegValue[4], 0);
    EXPECT_EQ(gRegValue[5], 32767);  // a garbled field cannot overflow
    EXPECT_EQ(gRegValue[6], -9);
}

}  // namespace

// What the event loop does with an exception a handler lets out: a box names the failure, the program's
// follow-up runs once, and ending the program passes through untouched.
#include "platform/qt_application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "platform/serial_control.h"
#include "platform_fixture.h"

namespace {

class HandlerFailures : public testing_support::PlatformFixture {
  protected:
    // Counts each follow-up; the destructor clears it with an empty function so no later test
    // calls into a destroyed fixture.
    HandlerFailures() {
        platform::setAfterFailure([this] { ++followUps; });
    }
    ~HandlerFailures() override { platform::setAfterFailure({}); }
    int followUps = 0;
};

struct FailureCase {
    const char* name;
    // A captureless lambda converts to this plain function pointer; each one throws.
    void (*fail)();
    const char* box;
};

TEST_F(HandlerFailures, EachFailureIsNamedInABoxAndTheProgramGoesOn) {
    // One SerialError, one standard exception and one value that is no exception at all, an int.
    const FailureCase cases[] = {
        {"serial", [] { throw platform::SerialError("InBufferCount: the port is not open"); },
         "Serial port error: InBufferCount: the port is not open"},
        {"other", [] { throw std::out_of_range("index 9"); }, "Program error: index 9"},
        {"unknown", [] { throw 42; }, "Program error: unknown failure"},
    };
    std::vector<std::string> expected;
    for (const FailureCase& c : cases) {
        // False because the handler threw; its `return true` is never reached.
        EXPECT_FALSE(platform::RunReported([&] {
            c.fail();
            return true;
        })) << c.name;
        expected.push_back(c.box);
    }
    EXPECT_EQ(dialogs.boxTexts(), expected);
    EXPECT_EQ(dialogs.boxes().front().style, platform::vbExclamation);
    // One follow-up per failure, three in all.
    EXPECT_EQ(followUps, 3);
}

TEST_F(HandlerFailures, AHandlerThatSucceedsIsLeftAlone) {
    EXPECT_TRUE(platform::RunReported([] { return true; }));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(followUps, 0);
}

TEST_F(HandlerFailures, EndingTheProgramIsNoFailure) {
    // ProgramEnded leaves RunReported as it was thrown, with no box and no follow-up.
    EXPECT_THROW(platform::RunReported([]() -> bool { platform::EndProgram(); }), platform::ProgramEnded);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(followUps, 0);
}

TEST_F(HandlerFailures, AFollowUpThatFailsIsReportedWithoutAnotherFollowUp) {
    int runs = 0;
    // Replaces the fixture's follow-up, so followUps is not counted here; the destructor still
    // clears this one.
    platform::setAfterFailure([&] {
        ++runs;
        throw platform::SerialError("the port is not open");
    });
    // The follow-up's own SerialError gets a second box, yet runs stays 1: a failing follow-up is
    // not followed up again.
    EXPECT_FALSE(platform::RunReported([]() -> bool { throw std::runtime_error("first"); }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialogs.boxTexts(),
              (std::vector<std::string>{"Program error: first", "Serial port error: the port is not open"}));
}

}  // namespace

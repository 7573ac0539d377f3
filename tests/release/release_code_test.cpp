// The release code the user may send, the window's texts and the readings of the unit's answers.
#include "release/release_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// ReleaseCodeToSend strips only spaces around the text, not a tab, and accepts just plain digits
// from 0 to 65535. It returns those digits unchanged, so "00042" stays "00042", and returns
// nullopt for anything else.
TEST(ReleaseCode, OnlyDigitsOfACodeGoOutExactlyAsTyped) {
    struct Case {
        const char* typed;
        std::optional<std::string> sent;
    };
    const Case cases[] = {
        {"4711", "4711"},
        {" 4711 ", "4711"},  // blanks around it are dropped
        {"0", "0"},
        {"00042", "00042"},  // as typed: the unit compares what it receives
        {"65535", "65535"},
        {"65536", std::nullopt},
        {"99999", std::nullopt},
        {"123456", std::nullopt},  // more digits than a code has
        {"-1", std::nullopt},
        {"+12", std::nullopt},   // a sign would reach the unit
        {"12E3", std::nullopt},  // an exponent would too, as another code
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"   ", std::nullopt},  // blanks only are not a code
        {"\t12", std::nullopt},
        {"&H1F", std::nullopt},
        {"", std::nullopt},
    };
    // The typed text is printed in quotes on failure, so blanks around it show.
    for (const auto& c : cases) EXPECT_EQ(ReleaseCodeToSend(c.typed), c.sent) << '"' << c.typed << '"';
}

TEST(ReleaseCode, MessagesNameTheUnitShown) {
    EXPECT_EQ(
        ReleaseMessage(ReleaseKind::Release, 7),
        "This command will release the Vexlo Release with ID 7.\rTo release, enter the release code and "
        "click SEND.\rTo cancel, click the CANCEL button.");
    // Only the first 53 characters, the opening sentence, are compared.
    EXPECT_EQ(ReleaseMessage(ReleaseKind::BurnWire, 42).substr(0, 53),
              "This command will release the VEXLO Modem with ID 42.");
    EXPECT_EQ(ConfirmFirstLine(ReleaseKind::Release), "This will release the VEXLO Release with ID:");
    EXPECT_EQ(ConfirmFirstLine(ReleaseKind::BurnWire), "This will release the VEXLO Modem with ID:");
    // A Release sends "AT$R" and a burn-wire unit "AT$N". Either is followed by the ID, a comma
    // and the code as returned by ReleaseCodeToSend.
    EXPECT_EQ(ReleaseCommandLine(ReleaseKind::Release, 7, "4711"), "AT$R7,4711");
    EXPECT_EQ(ReleaseCommandLine(ReleaseKind::BurnWire, 12, "0"), "AT$N12,0");
}

// ReadCodeAnswer names the answer from its first piece, matching case exactly, so "R:VAL" is
// Garbled. RestOfCodeAnswer then says how many more characters to read. Only Verified depends on
// the kind, 43 against 38. A garbled or short piece gives 0.
TEST(ReleaseCode, AnswerKeysAndTheirLengths) {
    struct Case {
        const char* first;
        CodeAnswer answer;
        int16_t releaseRest;
        int16_t burnRest;
    };
    const Case cases[] = {
        {"\r\nRespo", CodeAnswer::NoResponse, 19, 19},
        {"\r\nR:Inv", CodeAnswer::Invalid, 20, 20},
        {"\r\nR:Val", CodeAnswer::Verified, 43, 38},
        {"\r\nR:VAL", CodeAnswer::Garbled, 0, 0},
        {"\r\nR", CodeAnswer::Garbled, 0, 0},  // a short piece
        {"", CodeAnswer::Garbled, 0, 0},
    };
    for (const auto& c : cases) {
        const CodeAnswer answer = ReadCodeAnswer(c.first);
        EXPECT_EQ(answer, c.answer) << c.first;
        EXPECT_EQ(RestOfCodeAnswer(answer, ReleaseKind::Release), c.releaseRest) << c.first;
        EXPECT_EQ(RestOfCodeAnswer(answer, ReleaseKind::BurnWire), c.burnRest) << c.first;
    }
}

// Each piece is 24 characters, and the two CONFIRMED cases differ only in the last one. A
// 23-character piece is Garbled.
TEST(ReleaseCode, ReportByItsTwentyFourthCharacter) {
    struct Case {
        std::string piece;
        ReleaseReport report;
        int16_t rest;
    };
    const Case cases[] = {
        {"R:RELEASED and CONFIRMED", ReleaseReport::Confirmed, 3},
        {"R:Cmd Received - UNCONFI", ReleaseReport::NotConfirmed, 7},
        {"Response Not Received\r\n>", ReleaseReport::NoResponse, 0},
        {"R:RELEASED and CONFIRMEX", ReleaseReport::Garbled, 0},
        {"R:RELEASED and CONFIRMED"s.substr(0, 23), ReleaseReport::Garbled, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadReleaseReport(c.piece), c.report) << c.piece;
        // Only Confirmed (3) and NotConfirmed (7) leave characters to read. NoResponse and Garbled
        // leave 0.
        EXPECT_EQ(RestOfReleaseReport(c.report), c.rest) << c.piece;
    }
}

}  // namespace

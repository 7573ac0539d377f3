// Release units answering the release command, taken apart the way the release window reads them: fixed
// pieces counted from the start of the exchange, the outcome at characters 5 to 7 and the confirmation's
// 24th character.
#include <gtest/gtest.h>

#include "modem-sim/replies.h"
#include "modem-sim/scenario.h"
#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::ReleaseConfirmation;
using modemsim::ReleaseState;
using modemsim::UnitType;

// Used as the wait for every immediate answer in this file.
constexpr double kAnswered = 5.0;  // the acoustic round trip is well within this

class ReleaseCommand : public SimLine {
  protected:
    // Adds unit 7 of the given type with release code 4711. Tests that loop remove it first, so
    // each pass gets a fresh unit.
    modemsim::RemoteUnit& unit(UnitType type) {
        modemsim::RemoteUnit& u = modem.addRemote(7, type);
        u.releaseCode = 4711;
        return u;
    }
};

TEST_F(ReleaseCommand, AnswersByKindAndCode) {
    struct Case {
        UnitType type;
        const char* command;
        const char* key;  // characters 5 to 7
        size_t length;    // the whole answer with the exchange's CR LF
    };
    // Only the exact four characters "4711" are valid. Padding, extra digits, a decimal point, an
    // exponent, a sign or an empty code all give "Inv" in 27 characters. A valid answer is 50
    // characters for a release unit and 45 for a burn-wire unit, and an absent unit gives 26.
    const Case cases[] = {
        {UnitType::Release, "AT$R7,4711", "Val", 50},
        {UnitType::Release, "AT$R7,004711", "Inv", 27},  // six characters: never a code
        {UnitType::Release, "AT$R7,47110", "Inv", 27},
        {UnitType::Release, "AT$R7,4711.0", "Inv", 27},
        {UnitType::Release, "AT$R7,4.711E3", "Inv", 27},  // what a reader might make of it does not count
        {UnitType::Release, "AT$R7,+4711", "Inv", 27},
        {UnitType::Release, "AT$R7,", "Inv", 27},
        {UnitType::BurnWire, "AT$N7,4711", "Val", 45},
        {UnitType::BurnWire, "AT$N7,1234", "Inv", 27},
        {UnitType::Release, "AT$R9,4711", "spo", 26},  // nobody there
    };
    for (const auto& c : cases) {
        modemsim::RemoteUnit& u = unit(c.type);
        // Disabling the burn and the confirmation keeps later output out of the answer, so its
        // size is only the immediate reply.
        u.burnAfter = -1;
        u.confirmation = ReleaseConfirmation::Never;
        const std::string answer = exchange(c.command, kAnswered);
        EXPECT_EQ(mid(answer, 5, 3), c.key) << c.command;
        EXPECT_EQ(answer.size(), c.length) << c.command;
        modem.removeRemote(7);
    }
}

TEST_F(ReleaseCommand, WrongKindOrPlainModemDoesNotKnowIt) {
    for (const auto& [type, command] :
         {std::pair{UnitType::Modem, "AT$R7,4711"}, std::pair{UnitType::BurnWire, "AT$R7,4711"},
          std::pair{UnitType::Release, "AT$N7,4711"}}) {
        unit(type);
        EXPECT_EQ(exchange(command, kAnswered), "\r\nERROR\r\n") << command;
        // A refused command leaves the unit Armed.
        EXPECT_EQ(modem.remote(7).releaseState, ReleaseState::Armed);
    }
}

TEST_F(ReleaseCommand, AcousticReleaseConfirmsLaterWithTheOutcomeAt24) {
    struct Case {
        ReleaseConfirmation confirmation;
        char last;
        size_t more;  // characters after the 24th
        ReleaseState state;
    };
    // The character at index 23 carries the outcome: 'D' followed by 3 more characters, 'I'
    // followed by 7, or '>' ending it.
    const Case cases[] = {
        {ReleaseConfirmation::Confirmed, 'D', 3, ReleaseState::Confirmed},
        {ReleaseConfirmation::NotConfirmed, 'I', 7, ReleaseState::Released},
        {ReleaseConfirmation::NoResponse, '>', 0, ReleaseState::Released},
    };
    for (const auto& c : cases) {
        unit(UnitType::Release).confirmation = c.confirmation;
        modem.remote(7).confirmAfter = 10;
        EXPECT_EQ(exchange("AT$R7,4711", kAnswered).size(), 50u);
        // With confirmAfter 10 the first 9 s must be silent, and the 2 s window that follows
        // catches the whole report.
        EXPECT_EQ(after(9.0), "");  // not before its time
        const std::string report = after(2.0);
        ASSERT_EQ(report.size(), 24 + c.more);
        EXPECT_EQ(report[23], c.last);
        EXPECT_EQ(modem.remote(7).releaseState, c.state);
        modem.removeRemote(7);
    }
}

TEST_F(ReleaseCommand, ConfirmationEarlyLateOrNever) {
    unit(UnitType::Release).confirmAfter = 0;  // early: right behind the verification
    // With confirmAfter 0 the 27-character confirmation arrives within the same exchange, right
    // behind the 50-character answer.
    EXPECT_EQ(exchange("AT$R7,4711", kAnswered).size(), 50u + 27u);

    unit(UnitType::Release).confirmAfter = 75;  // late: beyond the program's 60 s
    exchange("AT$R7,4711", kAnswered);
    EXPECT_EQ(after(60.0), "");
    // The late confirmation is the same 27 characters, arriving between 60 s and 80 s.
    EXPECT_EQ(after(20.0).size(), 27u);

    unit(UnitType::Release).confirmation = ReleaseConfirmation::Never;
    exchange("AT$R7,4711", kAnswered);
    // Never means nothing arrives even after 600 s.
    EXPECT_EQ(after(600.0), "");
}

TEST_F(ReleaseCommand, BurnWireUnitBurnsThroughLaterAndSaysSo) {
    unit(UnitType::BurnWire).burnAfter = 30;
    exchange("AT$N7,4711", kAnswered);
    EXPECT_EQ(modem.remote(7).releaseState, ReleaseState::Burning);
    EXPECT_EQ(exchange("AT", 0.5), "OK\r\n");  // the link stays usable meanwhile
    // With burnAfter 30 nothing arrives in the first 20 s; the message comes in the next 10 s and
    // moves the unit from Burning to Released.
    EXPECT_EQ(after(20.0), "");
    EXPECT_EQ(after(10.0), modemsim::reply::burnWireMessage());
    EXPECT_EQ(modem.remote(7).releaseState, ReleaseState::Released);
    // After burning through, the status command reports the release.
    EXPECT_NE(exchange("ATR7", kAnswered).find("Burn Wire Released"), std::string::npos);
}

TEST_F(ReleaseCommand, BurnWireMessageSplitComesInTwoPolls) {
    unit(UnitType::BurnWire).burnAfter = 30;
    modem.remote(7).burnSplitAt = 12;
    exchange("AT$N7,4711", kAnswered);
    const std::string first = after(29.3);  // the wire burns through 30 s after the answer, at 4.2 s
    // burnSplitAt 12 sends only the first 12 characters, and the unit stays Burning until the
    // remainder arrives within the next 0.5 s.
    EXPECT_EQ(first, "Burn Wire Re");
    EXPECT_EQ(modem.remote(7).releaseState, ReleaseState::Burning);
    EXPECT_EQ(first + after(0.5), modemsim::reply::burnWireMessage());
    EXPECT_EQ(modem.remote(7).releaseState, ReleaseState::Released);
}

TEST_F(ReleaseCommand, ScenarioOptions) {
    const auto parsed = modemsim::parseCommandLine(
        {"--link", "/tmp/x", "--remote-type", "2", "--release-code", "99", "--confirmation", "not-confirmed",
         "--confirm-after", "70", "--burn-after", "45", "--burn-split", "9"});
    ASSERT_EQ(parsed.error, "");
    modemsim::applyScenario(parsed.scenario, modem);
    const modemsim::RemoteUnit& u = modem.remote(7);
    EXPECT_EQ(u.releaseCode, 99);
    EXPECT_EQ(u.confirmation, ReleaseConfirmation::NotConfirmed);
    EXPECT_DOUBLE_EQ(u.confirmAfter, 70);
    EXPECT_DOUBLE_EQ(u.burnAfter, 45);
    EXPECT_EQ(u.burnSplitAt, 9u);

    // --no-burn gives a negative burnAfter, the same convention the first test uses with -1.
    const auto never = modemsim::parseCommandLine({"--link", "/tmp/x", "--no-burn"});
    modemsim::applyScenario(never.scenario, modem);
    EXPECT_LT(modem.remote(7).burnAfter, 0);
}

}  // namespace
}  // namespace simtest

// What the link reports upward instead of deciding: a recording receiver stands in for the program's shell,
// so the link is seen on its own.
#include "link/link_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "platform_fixture.h"
#include "scripted_serial.h"

namespace link_tests {
namespace {

// Records each report as a short label, in order; CloseMainWindow records its call and answers
// false.
class RecordingEvents final : public LinkEvents {
  public:
    void CommPortUnavailable() override { seen.emplace_back("port unavailable"); }
    void LocalModemLost() override { seen.push_back("local lost"); }
    void RemoteSilent(bool wasFound) override { seen.push_back(wasFound ? "remote lost" : "no remote"); }
    void ModeChanged(bool onLine) override { seen.push_back(onLine ? "on line" : "command"); }
    bool CloseMainWindow() override {
        seen.push_back("close");
        return false;
    }
    std::vector<std::string> seen;
};

class LinkEventsTest : public testing_support::ScriptedSerialFixture {
  protected:
    // setLinkEvents returns the receiver it replaces, which the destructor puts back. The port is
    // opened and gOnLine set so the link starts on line.
    LinkEventsTest() : shell_(setLinkEvents(&events)) {
        CommPort().setPortOpen(true);
        gOnLine = true;
    }
    ~LinkEventsTest() override { setLinkEvents(shell_); }
    testing_support::ScriptedSerial& port() { return *serials.last(); }

    RecordingEvents events;

  private:
    LinkEvents* shell_;
};

// Only an empty reply counts as a lost local modem: it returns true and makes exactly one report.
TEST_F(LinkEventsTest, AnEmptyReplyReportsTheLocalModemLost) {
    EXPECT_TRUE(LocalModemLost(""));
    EXPECT_FALSE(LocalModemLost("OK"));
    EXPECT_EQ(events.seen, std::vector<std::string>{"local lost"});
}

TEST_F(LinkEventsTest, ASilentRemoteIsReportedWithWhetherItHadAnswered) {
    struct Case {
        bool remoteFound;
        const char* seen;
    };
    // gRemoteFound picks which report is made; in either case the remote registers stop being
    // valid.
    for (const Case c : {Case{false, "no remote"}, Case{true, "remote lost"}}) {
        events.seen.clear();
        gRemoteFound = c.remoteFound;
        gReleaseFormOpen = true;  // keeps the link from going back on line afterwards
        gRemoteRegsValid = true;
        EXPECT_TRUE(NoAnswer("Response Not Received"));
        EXPECT_EQ(events.seen, std::vector<std::string>{c.seen});
        EXPECT_FALSE(gRemoteRegsValid);
    }
}

// The mode report comes before the escape, and the escape goes out bare, without a carriage
// return.
TEST_F(LinkEventsTest, CommandModeIsReportedBeforeTheEscapeGoesOut) {
    EnterCommandMode();
    EXPECT_EQ(events.seen, std::vector<std::string>{"command"});
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(port().written(), "+++");
}

// With no receiver set, a lost modem throws logic_error. The receiver is put back for the
// fixture's destructor.
TEST_F(LinkEventsTest, WithoutAReceiverALostModemIsAnErrorNotSilence) {
    setLinkEvents(nullptr);
    EXPECT_THROW(LocalModemLost(""), std::logic_error);
    setLinkEvents(&events);
}

}  // namespace
}  // namespace link_tests

// A window's buttons that talk to the modem: off, with the reason on the window's line, while another
// exchange, a wait or a hold keeps the modem; as the window last set them once it is free; and never off for
// the window's own exchange.
#include "link/modem_buttons.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "link/command_exchange.h"
#include "link/conversation.h"
#include "platform_fixture.h"

namespace {

constexpr const char* kDownloadReason = "The modem is busy with the datalogger download.";
constexpr const char* kAnotherReason = "The modem is busy with another operation.";

// A window with Send and Check in a box that follows the modem (Check off by the window's own rule), and a
// Cancel beside the box.
class ModemButtonsTest : public testing_support::PlatformFixture {
  protected:
    ModemButtonsTest() {
        auto* top = new QVBoxLayout(&window);
        top->addWidget(buttons.reasonLine());
        auto* row = new QHBoxLayout;
        top->addLayout(row);
        QBoxLayout& talking = buttons.addBox(*row);
        send = new QPushButton(QStringLiteral("Send"));
        check = new QPushButton(QStringLiteral("Check"));
        talking.addWidget(send);
        talking.addWidget(check);
        cancel = new QPushButton(QStringLiteral("Cancel"));
        row->addWidget(cancel);
        check->setEnabled(false);
    }
    ~ModemButtonsTest() override { DropModemHold(&download); }

    void holdForDownload() { TakeModemHold(&download, "the datalogger download"); }
    std::string line() const { return buttons.reasonLine()->caption(); }
    void expectFree(bool checkOn) const {
        EXPECT_TRUE(send->isEnabled());
        EXPECT_EQ(check->isEnabled(), checkOn);
        EXPECT_TRUE(cancel->isEnabled());
        EXPECT_EQ(line(), "");
    }
    void expectKept(const std::string& reason) const {
        EXPECT_FALSE(send->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        EXPECT_TRUE(cancel->isEnabled());
        EXPECT_EQ(line(), reason);
    }

    QWidget window;
    ModemButtons buttons{window};
    QPushButton* send = nullptr;
    QPushButton* check = nullptr;
    QPushButton* cancel = nullptr;
    int download = 0;  // names the hold
};

TEST_F(ModemButtonsTest, AnotherOperationKeepsThemOffUntilItEnds) {
    struct Case {
        const char* what;
        std::function<void(const std::function<void()>&)> keep;  // runs its argument while it keeps the modem
        const char* reason;
    };
    const Case cases[] = {
        {"a hold",
         [this](const std::function<void()>& during) {
             holdForDownload();
             during();
             GiveBackModemHold(&download);
         },
         kDownloadReason},
        {"another window's exchange", [](const std::function<void()>& during) { TalkToModem(during); },
         kAnotherReason},
        {"a wait",
         [](const std::function<void()>& during) {
             const WaitRunning wait;
             during();
         },
         kAnotherReason},
    };
    buttons.follow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check->setEnabled(false);
        expectFree(false);
        c.keep([&] {
            expectKept(c.reason);
            check->setEnabled(true);  // the window's own rule changes meanwhile: still off
            EXPECT_FALSE(check->isEnabled());
        });
        expectFree(true);
    }
}

// The window shows the modem as it is when it starts following it, not only at the next change.
TEST_F(ModemButtonsTest, FollowingStartsWithTheModemAsItIs) {
    holdForDownload();
    buttons.follow();
    expectKept(kDownloadReason);
}

TEST_F(ModemButtonsTest, AWindowThatStoppedFollowingIsLeftAlone) {
    buttons.follow();
    buttons.stopFollowing();
    holdForDownload();
    expectFree(false);
}

// The window's own exchange keeps the modem for the window: its buttons are that exchange's steps.
TEST_F(ModemButtonsTest, TheWindowsOwnExchangeLeavesThemAsTheWindowSetsThem) {
    buttons.follow();
    bool ran = false;
    EXPECT_TRUE(buttons.talk([&] {
        ran = true;
        expectFree(false);
        const WaitRunning itsOwnWait;
        expectFree(false);
    }));
    EXPECT_TRUE(ran);
    expectFree(false);

    holdForDownload();
    ran = false;
    EXPECT_FALSE(buttons.talk([&] { ran = true; }));
    EXPECT_FALSE(ran);
    expectKept(kDownloadReason);
}

// An exchange of the window that leaves a hold behind (a window it opened keeps the modem): the modem is
// busy after it with the same reason as during it.
TEST_F(ModemButtonsTest, AHoldTheWindowsOwnExchangeLeavesKeepsThemOffAfterIt) {
    buttons.follow();
    buttons.talk([this] { holdForDownload(); });
    expectKept(kDownloadReason);
    GiveBackModemHold(&download);
    expectFree(false);
}

}  // namespace

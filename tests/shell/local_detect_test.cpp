// Finding a local modem left echoing, and the input-signal check, against the simulated modem.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include "shell/local_detect.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "platform/program_end.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

using Lines = std::vector<std::string>;

// The port open on a modem in command mode, as the start-up's probe leaves it.
class LocalDetect : public testing_support::SimFixture {
  protected:
    LocalDetect() {
        InitGlobals();
        OpenCommPort();
        modem.onCommand([this](const std::string& c) -> std::optional<std::string> {
            const auto it = answers_.find(c);
            if (it == answers_.end()) return std::nullopt;
            return it->second;
        });
    }
    ~LocalDetect() override { dialogs.verifyAllUsed(); }

    // The local modem answers `command` with `text` in place of its own reply.
    void answer(const std::string& command, const std::string& text) { answers_[command] = text; }

  private:
    std::map<std::string, std::string> answers_;
};

struct S3Case {
    const char* reply;  // to "ATS3?", after its echo; nullptr: the modem's own ("S03=130")
    const char* write;  // to the S3 write; nullptr: the modem's own
    bool found;
    const char* saved;  // gSavedS3 when the S3 write was sent
    Lines sent;
};

class DetectS3 : public LocalDetect, public ::testing::WithParamInterface<S3Case> {};

TEST_P(DetectS3, EchoBitIsTakenOutOfTheSerialRegister) {
    const S3Case c = GetParam();
    modem.setEcho(true);  // S3 = 130
    if (c.reply) answer("ATS3?", c.reply);
    if (c.write) answer("ATS3=7", c.write);
    DetectLocalModem();

    EXPECT_EQ(modem.commandsSent(), c.sent);
    EXPECT_EQ(gLocalModemFound, c.found);
    EXPECT_EQ(gS3Changed, c.saved != nullptr);
    if (c.saved) {
        EXPECT_EQ(gSavedS3, c.saved);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DetectS3,
    ::testing::Values(S3Case{nullptr, nullptr, true, "130", {"+++AT", "ATS3?", "ATS3=2"}},
                      S3Case{"135\r\n", nullptr, true, "135", {"+++AT", "ATS3?", "ATS3=7"}},
                      S3Case{"S03=135\r\n", nullptr, true, "135", {"+++AT", "ATS3?", "ATS3=7"}},
                      S3Case{"099\r\n", nullptr, false, nullptr, {"+++AT", "ATS3?"}},
                      // The write is refused: S3 was still changed, the modem not found.
                      S3Case{"135\r\n", "ERROR\r\n", false, "135", {"+++AT", "ATS3?", "ATS3=7"}}));

TEST_F(LocalDetect, ModemThatNeverAnswersIsTriedFourTimes) {
    modem.options.silent = true;
    DetectLocalModem();
    EXPECT_EQ(modem.commandsSent(), (Lines(4, "+++AT")));
    EXPECT_FALSE(gLocalModemFound);
    EXPECT_FALSE(gS3Changed);
}

struct NoiseCase {
    int first, second;   // the noise stream's two fields
    const char* stream;  // in place of the stream when set
    int bar;             // the noise bar afterwards (it starts at 33)
    bool warned;
};

class InputSignal : public LocalDetect, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(InputSignal, NoiseLevelFillsTheBarOrWarns) {
    const NoiseCase c = GetParam();
    modem.options.noiseFirst = c.first;
    modem.options.noiseSecond = c.second;
    if (c.stream) answer("ATT2", c.stream);
    frmMain().ProgressBar1[1]->setValue(33);
    platform::setMousePointer(platform::Pointer::Hourglass);
    CheckInputSignal();

    EXPECT_EQ(modem.commandsSent(), (Lines{"ATT2", "ATT1"}));
    EXPECT_FALSE(modem.noiseRunning());
    EXPECT_EQ(frmMain().ProgressBar1[1]->value(), c.bar);
    if (c.warned) {
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].text, "No Input Signal Detected\r\nCheck Transducer or Cable");
        EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
        EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    } else {
        EXPECT_TRUE(dialogs.boxes().empty());
    }
    EXPECT_EQ(platform::mousePointer(), platform::Pointer::Hourglass);
}

INSTANTIATE_TEST_SUITE_P(Fields, InputSignal,
                         ::testing::Values(NoiseCase{0x50, 0x51, nullptr, 0, false},  // 80.5 rounds to 80
                                           NoiseCase{0x51, 0x52, nullptr, 33, true},  // 81.5 rounds to 82
                                           NoiseCase{0x20, 0x20, nullptr, 48, false},
                                           NoiseCase{0, 0, "NOISE\r\n", 33, false},
                                           NoiseCase{0, 0, "-5051\r\n", 33, false},
                                           NoiseCase{0, 0, "5-51\r\n", 33, false}));

TEST_F(LocalDetect, ModemSilentAtTheEndOfTheNoiseStreamEndsTheProgram) {
    answer("ATT2", "");
    answer("ATT1", "");
    dialogs.expectModal("frmNoLocal", [](platform::Form& f) { static_cast<FrmNoLocal&>(f).cmdExit_Click(); });
    EXPECT_THROW(CheckInputSignal(), platform::ProgramEnded);
}

}  // namespace

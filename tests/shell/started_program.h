#pragma once
// The program against the simulated modem (the fixture runs each test in a folder of its own, where the
// settings file is written at the end of a run). start() runs the whole start-up to the terminal on line with
// unit 7; a test arranges faults on `modem` before it. The simulated modem first: its header must not meet
// Qt's keyword macros.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "case_name.h"
#include "link/settings_file.h"
#include "modem-sim/transcript.h"
#include "shell/frm_exit.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_splash.h"

namespace shell_testing {

using Lines = std::vector<std::string>;

using testing_support::CaseName;

class StartedProgram : public testing_support::SimFixture {
  protected:
    ~StartedProgram() override { dialogs.verifyAllUsed(); }

    void start() {
        answerIdWindow();
        StartProgram();
    }
    // The start-up's remote-ID window will be answered with unit 7.
    void answerIdWindow() {
        dialogs.expectModal("frmIDSelect", [](platform::Form&) {
            frmIDSelect().txtID->setText("7");
            frmIDSelect().cmdOK_Click();
        });
    }

    // How many command lines the modem has received so far, for sentSince.
    size_t mark() const { return modem.commandsSent().size(); }
    Lines sentSince(size_t mark) const {
        const Lines all = modem.commandsSent();
        return Lines(all.begin() + static_cast<long>(mark), all.end());
    }

    bool configFileWritten() const { return QFile::exists(ConfigFilePath()); }

    // The user's Close box on the main window `delay` seconds from now, inside whatever wait runs then,
    // answered OK in the exit warning.
    void closeMainWindowAfter(double delay) {
        dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK->click(); });
        clock.after(delay, [] { frmMain().close(); });
    }
    // The run ended in order: the port closed last, nothing went to the modem after it, the settings file
    // was written.
    void expectEndedInOrder() {
        const auto& events = modem.transcript().events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, modemsim::TranscriptEvent::Kind::PortClose);
        EXPECT_TRUE(configFileWritten());
        EXPECT_FALSE(frmMainLoaded());
    }

  private:
};

}  // namespace shell_testing

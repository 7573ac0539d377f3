#pragma once
// The link as a finished start-up leaves it, for the capture and the datalogger: port open, the modem on
// line with the receive tick running, remote unit 7 found, reporting to this modem and sending at 800 bit/s.
// Menu items are chosen as the user does; time passes with `run`.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace transfer_test {

using Lines = std::vector<std::string>;

class TransferOnSim : public testing_support::SimFixture {
  protected:
    TransferOnSim() {
        linkAfterStartUp();
        gBaudIndex[2] = 4;  // 800 bit/s, as the unit's S4 = 5
        GoOnline();
    }
    ~TransferOnSim() override {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }

    FrmMain& main() { return frmMain(); }
    modemsim::RemoteUnit& unit() { return modem.remote(7); }
    void run(double seconds) { clock.advance(seconds); }

    // The command lines sent in command mode, the escape not counted.
    Lines sent() const { return modem.commandsSent(); }
    size_t mark() const { return sent().size(); }
    Lines sentSince(size_t from) const {
        const Lines all = sent();
        return Lines(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
    long timesSent(const std::string& line) const {
        const Lines lines = sent();
        return std::count(lines.begin(), lines.end(), line);
    }
    std::string linkState() { return main().StatusBar1->panel(2); }

    // A path in the test's own folder.
    static std::string path(const std::string& name) {
        return QDir::current().filePath(name.c_str()).toStdString();
    }
    static std::string fileBytes(const std::string& file) {
        QFile f(QString::fromStdString(file));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    static void writeFile(const std::string& file, const std::string& bytes) {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static bool exists(const std::string& file) { return QFile::exists(QString::fromStdString(file)); }

    // Every byte value, and the texts a packet is framed with, inside a payload.
    static std::string binaryBytes(size_t n) {
        std::string bytes;
        const std::string frames = "DATA(5):<EOP>\r\n+++";
        for (size_t i = 0; bytes.size() < n; ++i)
            bytes += i % 300 < 256 ? static_cast<char>(i % 300) : frames[i % frames.size()];
        bytes.resize(n);
        return bytes;
    }
};

}  // namespace transfer_test

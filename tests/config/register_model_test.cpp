// The register model as one table: for each register the dialog edits, the stored value's control
// position, the text shown there, and the value Set writes back from that position; stored values the
// control cannot show; the command texts of Set.
#include "config/register_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/register_write.h"
#include "link/shared_state.h"
#include "link/vb_text.h"

namespace {

using config::ControlFor;
using config::PositionFor;

// One row per register and stored value; the loop checks shown and written only when position is
// not -1, so list rows that choose nothing leave those two fields unchecked.
struct ModelCase {
    int reg;
    const char* control;
    int stored;
    int position;  // -1: nothing chosen
    bool inRange;
    const char* shown;  // the value box, or the list entry chosen
    int written;        // what Set writes from that position
};

// Each test starts from reset shared state with a twelve-entry rate table and resets again
// afterwards, so the table set here does not reach other tests.
class RegisterModel : public ::testing::Test {
  protected:
    RegisterModel() {
        ResetSharedState();
        // The rate list maps position p to S4 = p + 2 in the cases below: stored 2 sits at
        // position 0 (" 140 Bits/Sec"), stored 8 at 6 (2400) and stored 13 at 11 (15360).
        gBaudRates = {140, 300, 600, 800, 1066, 1200, 2400, 2560, 5120, 7680, 10240, 15360};
    }
    ~RegisterModel() override { ResetSharedState(); }
};

// For each row the test checks the control name, the position PositionFor gives with the
// coprocessor's longest range, and, where something is chosen, the text shown and the value Set
// writes back.
TEST_F(RegisterModel, StoredValueControlShownTextAndWrittenValue) {
    // The rows show the steps behind the texts. S7 adds 375 m per step above 7, so 140 shows (140
    // - 7) × 375 = 49875 m. S8 counts 0.05 s steps, so 100 shows 5.00 Sec. S10 counts 5 s steps,
    // so 60 shows 300 Sec, and position 61 stands for the stored 255 (INFINITE).
    const ModelCase cases[] = {
        {1, "UpDown1", 0, 0, true, "Disabled", 0},
        {1, "UpDown1", 1, 1, true, "Enabled", 1},
        {2, "UpDown5", 1, 1, true, "ON", 1},
        {17, "UpDown13", 0, 0, true, "OFF", 0},
        {4, "cboS4", 2, 0, true, " 140 Bits/Sec", 2},
        {4, "cboS4", 8, 6, true, " 2400 Bits/Sec", 8},
        {4, "cboS4", 13, 11, true, " 15360 Bits/Sec", 13},
        {6, "UpDown2", 8, 8, true, "FULL", 8},
        {6, "UpDown2", 7, 7, true, "-3 dB", 7},
        {6, "UpDown2", 1, 1, true, "-21 dB", 1},
        {7, "UpDown4", 7, 7, true, " 0 m", 7},
        {7, "UpDown4", 8, 8, true, " 375 m", 8},
        {7, "UpDown4", 140, 140, true, " 49875 m", 140},
        {8, "UpDown6", 1, 1, true, "0.05 Sec", 1},
        {8, "UpDown6", 100, 100, true, "5.00 Sec", 100},
        {10, "UpDown7", 0, 0, true, "2 Sec", 0},
        {10, "UpDown7", 12, 12, true, " 60 Sec", 12},
        {10, "UpDown7", 60, 60, true, " 300 Sec", 60},
        {10, "UpDown7", 255, 61, true, "INFINITE", 255},
        {12, "cboS12", 0, 0, true, "8 Bytes", 0},
        {12, "cboS12", 7, 7, true, "4096 Bytes", 7},
        {13, "cboS13", 5, 5, true, "FULL+", 5},
        {13, "cboS13", 2, 2, true, "STANDARD", 2},
        {14, "UpDown11", 7, 7, true, "007", 7},
        {15, "cbos15", 2, 2, true, "DATALOGGER", 2},
        {18, "UpDown3", 99, 99, true, "099", 99},
        // Stored values the control cannot show: an up-down stands at its nearest end, a list chooses
        // nothing. Set keeps the stored value unless the user moves the control (tested with the dialog).
        {7, "UpDown4", 0, 7, false, " 0 m", 7},
        {6, "UpDown2", 0, 1, false, "-21 dB", 1},
        {8, "UpDown6", 150, 100, false, "5.00 Sec", 100},
        {10, "UpDown7", 61, 61, false, "INFINITE", 255},  // 305 s is no step of the control
        {10, "UpDown7", 100, 61, false, "INFINITE", 255},
        {1, "UpDown1", 5, 1, false, "Enabled", 1},
        {4, "cboS4", 1, -1, false, "", 0},
        {4, "cboS4", 14, -1, false, "", 0},
        {12, "cboS12", 8, -1, false, "", 0},
        {13, "cboS13", 6, -1, false, "", 0},
        {15, "cbos15", 3, -1, false, "", 0},
    };
    for (const ModelCase& c : cases) {
        // The trace names the row, for example "S4 stored 8", so a failure points at one case.
        SCOPED_TRACE(vb::Concat("S", std::to_string(c.reg), " stored ", std::to_string(c.stored)));
        const config::RegisterControl& row = ControlFor(c.reg);
        EXPECT_STREQ(row.control, c.control);
        // Passing true takes the highest position of the coprocessor's longer rate list, so S4
        // values up to 13 (15360 bit/s) have a position.
        const config::ControlPosition at = PositionFor(row, c.stored, config::HighestPosition(row, true));
        EXPECT_EQ(at.position, c.position);
        EXPECT_EQ(at.inRange, c.inRange);
        // A list that chooses nothing has no entry text and no written value to compare.
        if (at.position < 0) continue;
        EXPECT_EQ(row.shown(at.position), c.shown);
        // The written value follows the position and not the stored value. S8 stored 150 stands at
        // 100 and writes 100, and S10 stored 61 stands at 61 and writes 255.
        EXPECT_EQ(row.toStored(at.position), c.written);
    }
}

// The last position allowed decides which stored rates a list shows. S4 = 9 lies past position 6
// of the short list and chooses nothing, but it has position 7 in the long one.
TEST_F(RegisterModel, RateListOffersFasterRatesOnlyToACoprocessor) {
    const config::RegisterControl& rate = ControlFor(4);
    EXPECT_EQ(config::HighestPosition(rate, false), 6);  // 140 .. 2400
    EXPECT_EQ(config::HighestPosition(rate, true), 11);  // .. 15360
    // S4 = 9 (2560 bit/s) is not in the short list.
    EXPECT_EQ(PositionFor(rate, 9, config::HighestPosition(rate, false)).position, -1);
    EXPECT_EQ(PositionFor(rate, 9, config::HighestPosition(rate, true)).position, 7);
}

// RegisterControls yields rows in the dialog's order, not in register order. ControlFor throws
// std::out_of_range for any register without a row.
TEST_F(RegisterModel, EveryEditedRegisterHasOneRowAndOtherRegistersNone) {
    std::vector<int> regs;
    for (const auto& row : config::RegisterControls()) regs.push_back(row.reg);
    EXPECT_EQ(regs, (std::vector<int>{18, 14, 1, 4, 6, 7, 8, 2, 10, 12, 13, 15, 17}));
    for (const int other : {0, 3, 5, 9, 11, 16, 19, 20}) EXPECT_THROW(ControlFor(other), std::out_of_range);
}

// VersionText turns "052" into 5.2, "105" into 10.5 and " 5 " into 5.0. A saved verbose level of
// three NUL characters reads as index 0, and index 4 is written back as "004".
TEST_F(RegisterModel, ReadOnlyValuesAndTheKeptVerboseLevel) {
    EXPECT_EQ(config::VersionText("052"), "5.2");
    EXPECT_EQ(config::VersionText("105"), "10.5");
    EXPECT_EQ(config::VersionText(" 5 "), "5.0");
    EXPECT_EQ(config::MaxReceiveRateText(true), "15360 Bits/Sec");
    EXPECT_EQ(config::MaxReceiveRateText(false), "2400 Bits/Sec");
    EXPECT_EQ(config::SavedVerboseIndex("003"), 3);
    EXPECT_EQ(config::SavedVerboseIndex(std::string(3, '\0')), 0);
    EXPECT_EQ(config::SavedVerboseText(4), "004");
}

// --- Set's command texts

struct RemoteWriteCase {
    const char* name;
    std::vector<int16_t> changed;
    const char* command;
};

// S0 to S20 start at r + 100, and S4 to S10 are then overwritten. A single changed register gives
// EW10=60. Two or more give the span from lowest to highest, with every value in it followed by a
// blank, unchanged registers included. {1, 17} therefore sends seventeen values.
TEST_F(RegisterModel, RemoteWriteIsOneRegisterOrTheWholeSpan) {
    RegValueImage edit;
    for (int r = 0; r <= 20; ++r) edit[r] = static_cast<int16_t>(r + 100);
    edit[4] = 9;
    edit[5] = 0;
    edit[6] = 6;
    edit[7] = 20;
    edit[8] = 4;
    edit[9] = 0;
    edit[10] = 60;
    const RemoteWriteCase cases[] = {
        {"one register", {10}, "ATEC12,EW10=60"},
        {"the example", {4, 10}, "ATEC12,EW4:10=9 0 6 20 4 0 60 "},
        {"order of the list does not matter", {10, 4}, "ATEC12,EW4:10=9 0 6 20 4 0 60 "},
        {"S1 and S2", {1, 2}, "ATEC12,EW1:2=101 102 "},
        {"S1 and S17 carry S5, S9 and S16 as they stand",
         {1, 17},
         "ATEC12,EW1:17=101 102 103 9 0 6 20 4 0 60 111 112 113 114 115 116 117 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config::RemoteWriteCommand(12, c.changed, edit), c.command) << c.name;
}

// ChangedRegisters keeps only registers of the order table whose edited value differs, listed in
// table order. S18, S4 and S2 come out in that order, while S5 and S20 are ignored. Two equal
// default images give an empty list.
TEST_F(RegisterModel, ChangedRegistersFollowTheConfigurationOrder) {
    ConfigRegTable order = {1, 18, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 3, 2};
    RegValueImage known;
    RegValueImage edit;
    EXPECT_TRUE(config::ChangedRegisters(edit, known, order).empty());
    edit[2] = 1;
    edit[18] = 5;
    edit[4] = 9;
    edit[5] = 3;   // no register of the dialog
    edit[20] = 1;  // neither
    EXPECT_EQ(config::ChangedRegisters(edit, known, order), (std::vector<int16_t>{18, 4, 2}));
    EXPECT_EQ(config::LocalWriteCommand(18, 5), "ATS18=5");
}

}  // namespace

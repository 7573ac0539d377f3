// The automatic configuration's results window as it is first shown: its caption, its labels' texts before
// a run writes the values, its OK button, its frame, and who places it.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "operations/frm_auto_con_res.h"
#include "platform_fixture.h"
#include "window_place.h"

namespace operations_test {
namespace {

// One case for each label of the results window: a pointer to that label member, and the text it
// shows before any run.
struct LabelCase {
    const char* name;
    platform::Label* FrmAutoConRes::*label;
    const char* text;
};

class ResultsWindow : public testing_support::PlatformFixture {};

class ResultsWindowLabel : public ResultsWindow, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ResultsWindowLabel, DesignText) {
    const LabelCase& c = GetParam();
    // The member pointer lets this single body check whichever label the case names.
    EXPECT_EQ((frmAutoConRes().*c.label)->caption(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, ResultsWindowLabel,
    ::testing::Values(LabelCase{"Label7", &FrmAutoConRes::Label7, "Modem Auto Configured"},
                      LabelCase{"Label1", &FrmAutoConRes::Label1, "Local Power level set to:"},
                      LabelCase{"Label4", &FrmAutoConRes::Label4, "Label4"},
                      LabelCase{"Label2", &FrmAutoConRes::Label2, "Remote power level set to:"},
                      LabelCase{"Label5", &FrmAutoConRes::Label5, "Label5"},
                      LabelCase{"Label3", &FrmAutoConRes::Label3, "Uplink acoustic baud rate set to:"},
                      LabelCase{"Label6", &FrmAutoConRes::Label6, "Label6"}),
    testing_support::CaseName());

// Label7 is the bold 8.25-point heading; the value labels such as Label1 are not bold.
TEST_F(ResultsWindow, CaptionHeadingButtonAndFrame) {
    FrmAutoConRes& w = frmAutoConRes();
    EXPECT_EQ(w.windowTitle(), "Auto Configuration Results");
    EXPECT_TRUE(w.Label7->font().bold());
    EXPECT_DOUBLE_EQ(w.Label7->font().pointSizeF(), 8.25);
    EXPECT_FALSE(w.Label1->font().bold());
    EXPECT_EQ(w.Command1->text(), "OK");
    EXPECT_TRUE(w.isSizeGripEnabled());
    EXPECT_TRUE(w.closeBoxEnabled());
}

TEST_F(ResultsWindow, TheWindowSystemPlacesIt) {
    frmAutoConRes().Show();
    // After Show, the window's position is left to the window system.
    testing_support::ExpectPlacedByTheSystem(frmAutoConRes());
}

}  // namespace
}  // namespace operations_test

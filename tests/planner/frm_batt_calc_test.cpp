// The planner window: what it opens with, the checks of Calculate and their texts, and its inputs kept in
// the settings file (read at load, written at unload and at the end of a run).
#include "planner/frm_batt_calc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "link/settings_file.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "scripted_serial.h"
#include "settings_file_bytes.h"

namespace {

using Lines = std::vector<std::string>;

// Shared by the refusals of negative, non-numeric, mixed and out-of-range inputs in the Calculate
// cases.
const std::string kPositiveOnly = "Please Enter Positive Numbers Only";

class Planner : public testing_support::ScriptedSerialFixture {
  protected:
    // InitGlobals resets the shared state before each test, so gCommPort, gViewCommands and the
    // others start alike.
    Planner() { InitGlobals(); }

    static void putFile(const std::string& bytes) { testing_support::PutConfigFile(bytes); }
    static std::string fileBytes() { return testing_support::ConfigFileBytes(); }
    // Ends every line with CR LF, the last one included, so the result can be compared with the
    // whole file: {"A", "B"} gives "A\r\nB\r\n".
    static std::string joined(const Lines& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return bytes;
    }
    // Shown by code, the way tests read a control as the user would see it.
    static bool shown(const QWidget* widget) { return !widget->isHidden(); }
    std::string lastBox() const { return dialogs.boxes().empty() ? "<none>" : dialogs.boxes().back().text; }
};

// The five link lines the written file starts with, before any planner keys.
const Lines kLinkLines{"PORT=1", "PCBAUD=2", "RNGUNIT=1", "SOUNDSPD=1500.", "SPDUNIT=0"};

// What a window opened without a settings file writes after the link lines.
const Lines kDefaultPlannerLines{
    "Temp= 0",      "Days=1",       "Upload=0",     "Message=0",    "Interval=1", "ABaud= 5",
    "Basis0=True",  "Basis1=False", "Chem0=True",   "Chem1=False",  "Calc0=True", "Calc1=False",
    "Model0=False", "Model1=False", "Model2=False", "Model3=False", "Custom=",    "PLevel= 1"};

// Appends b after a. Because a is taken by value, the constants it is called on stay unchanged.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- opening

TEST_F(Planner, WithoutAFileOpensWithOneDayOfOneLargeFileAt1200BitsAndZeroDegrees) {
    FrmBattCalc& w = frmBattCalc();
    EXPECT_EQ(w.windowTitle(), "Battery Capacity Calculation");
    EXPECT_FALSE(w.isVisible());
    // Twelve bit rates, from 140 at index 0 to 15360 at index 11, with 1200 chosen when there is
    // no file.
    ASSERT_EQ(w.cboBaud->count(), 12);
    EXPECT_EQ(w.cboBaud->itemText(0), "140");
    EXPECT_EQ(w.cboBaud->itemText(11), "15360");
    EXPECT_EQ(w.cboBaud->currentText(), "1200");
    EXPECT_EQ(w.txtDays->text(), "1");
    EXPECT_EQ(w.txtUpload->text(), "0");
    EXPECT_EQ(w.txtMessage->text(), "0");
    EXPECT_EQ(w.txtInterval->text(), "1");
    EXPECT_EQ(w.txtAmpHours->text(), "");
    EXPECT_EQ(w.Slider1->value(), 0);
    // A non-negative temperature gets a leading space, so 0 shows as " 0" and -5 as "-5".
    EXPECT_EQ(w.lblTemp->caption(), " 0");
    EXPECT_EQ(w.UpDown2->value(), 1);
    // Level 8 shows "FULL" and each step below it takes 3 dB more, so level 1 gives (1 - 8) * 3 =
    // -21 dB.
    EXPECT_EQ(w.lblS6->caption(), "-21 dB");
    EXPECT_TRUE(w.optCalc[0]->isChecked() && w.optBasis[0]->isChecked() && w.optChem[0]->isChecked());
    EXPECT_FALSE(w.optCalc[1]->isChecked() || w.optBasis[1]->isChecked() || w.optChem[1]->isChecked());
    for (const QRadioButton* pack : w.optModel) EXPECT_FALSE(pack->isChecked());
    EXPECT_FALSE(w.optChem[1]->isEnabled());
    EXPECT_TRUE(shown(w.txtDays) && shown(w.txtUpload) && shown(w.Label2[0]));
    // The upload basis shows only the upload fields, and the message fields stay hidden.
    EXPECT_FALSE(shown(w.txtMessage) || shown(w.txtInterval) || shown(w.Label2[1]) || shown(w.Label6));
}

// ABaud=3 selects "800". "Days=7 days" keeps its leading number 7, "lots" gives 0 and " 2.5" gives
// 2.5. Custom is taken verbatim, spaces and '=' included. The repeated Basis1 does no harm.
TEST_F(Planner, AFileSetsTheControlsItNamesAndLeavesTheRestAtTheirDesignValues) {
    putFile(
        "PORT=2\r\nABaud=3\r\nTemp=-5\r\nPLevel=6\r\nBasis1=True\r\nModel2=True\r\n"
        "Days=7 days\r\nUpload=lots\r\nMessage= 2.5\r\nCustom= 12 Ah=x \r\nBasis1=True\r\n");
    FrmBattCalc& w = frmBattCalc();
    EXPECT_EQ(w.cboBaud->currentText(), "800");
    EXPECT_EQ(w.Slider1->value(), -5);
    EXPECT_EQ(w.lblTemp->caption(), "-5");
    EXPECT_EQ(w.UpDown2->value(), 6);
    EXPECT_EQ(w.lblS6->caption(), "-6 dB");
    EXPECT_TRUE(w.optBasis[1]->isChecked());
    EXPECT_FALSE(shown(w.txtUpload));
    EXPECT_TRUE(shown(w.txtMessage) && shown(w.txtInterval) && shown(w.Label6));
    EXPECT_TRUE(w.optModel[2]->isChecked());
    EXPECT_EQ(w.txtDays->text(), "7");
    EXPECT_EQ(w.txtUpload->text(), "0");
    EXPECT_EQ(w.txtMessage->text(), "2.5");
    EXPECT_EQ(w.txtAmpHours->text(), " 12 Ah=x ");
    // Not in the file: design values.
    EXPECT_EQ(w.txtInterval->text(), "");
    EXPECT_FALSE(w.optCalc[0]->isChecked() || w.optCalc[1]->isChecked());
    EXPECT_FALSE(w.optChem[0]->isChecked());
}

// Each rejected value is skipped and its key read again later. "yes", ABaud=12 (past the last
// index 11), Temp=22, PLevel=9 and Chem1=1 are refused, while ABaud=-1, Temp=-20 and PLevel=8 are
// accepted. Calc1 hides the days box.
TEST_F(Planner, AValueItsControlCannotTakeIsSkippedAndTheKeysAfterItAreStillRead) {
    putFile(
        "Basis0=True\r\nBasis0=yes\r\nABaud=12\r\nTemp=22\r\nPLevel=9\r\nChem1=1\r\n"
        "Days=5\r\nCalc1=True\r\nABaud=-1\r\nTemp=-20\r\nPLevel=8\r\nModel3=True\r\nCustom=12\r\n");
    FrmBattCalc& w = frmBattCalc();
    EXPECT_TRUE(w.optBasis[0]->isChecked());
    EXPECT_FALSE(w.optChem[1]->isChecked());
    EXPECT_EQ(w.txtDays->text(), "5");
    EXPECT_TRUE(w.optCalc[1]->isChecked());
    EXPECT_FALSE(shown(w.txtDays));
    EXPECT_EQ(w.cboBaud->currentIndex(), -1);
    EXPECT_EQ(w.Slider1->value(), -20);
    EXPECT_EQ(w.lblS6->caption(), "FULL");
    EXPECT_TRUE(w.optModel[3]->isChecked());
    EXPECT_EQ(w.txtAmpHours->text(), "12");
}

// "&H" and 300 digits read as an infinite number: the text box would show "inf" and the file get it back.
TEST_F(Planner, ANumberTooLargeToHoldIsSkippedAndNeverWrittenBack) {
    const std::string huge = "&H" + std::string(300, 'F');
    putFile("Days=5\r\nDays=" + huge + "\r\nUpload=" + huge + "\r\nMessage=" + huge + "\r\nInterval=" + huge +
            "\r\nInterval=15\r\n");
    FrmBattCalc& w = frmBattCalc();
    EXPECT_EQ(w.txtDays->text(), "5");
    EXPECT_EQ(w.txtUpload->text(), "");
    EXPECT_EQ(w.txtMessage->text(), "");
    EXPECT_EQ(w.txtInterval->text(), "15");
    // A settings file exists, so Unload rewrites it. The skipped numbers go out as empty values,
    // and Interval gets the later 15.
    w.Unload();
    const std::string written = fileBytes();
    EXPECT_EQ(written.find("inf"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\nDays=5\r\nUpload=\r\nMessage=\r\nInterval=15\r\n"), std::string::npos)
        << written;
}

// A key counts only at the start of its line, so "Custom=Days=9" sets only Custom. Model1 True
// then False leaves every pack clear. 6.5 rounds to 6 and 2.5 to 2.
TEST_F(Planner, AKeyCountsOnlyAtTheStartOfItsLineAndFalseClearsAnOption) {
    putFile("Custom=Days=9\r\nModel1=True\r\nModel1=False\r\nPLevel=6.5\r\nTemp=2.5\r\n");
    FrmBattCalc& w = frmBattCalc();
    EXPECT_EQ(w.txtDays->text(), "");
    EXPECT_EQ(w.txtAmpHours->text(), "Days=9");
    for (const QRadioButton* pack : w.optModel) EXPECT_FALSE(pack->isChecked());
    EXPECT_EQ(w.UpDown2->value(), 6);  // halves to even
    EXPECT_EQ(w.Slider1->value(), 2);
}

// The labels follow their controls on every change, not only at load: level 4 gives (4 - 8) * 3 =
// -12 dB.
TEST_F(Planner, PowerAndTemperatureLabelsFollowTheirControls) {
    FrmBattCalc& w = frmBattCalc();
    for (const auto& [level, text] :
         std::vector<std::pair<int, std::string>>{{8, "FULL"}, {7, "-3 dB"}, {1, "-21 dB"}, {4, "-12 dB"}}) {
        w.UpDown2->setValue(level);
        EXPECT_EQ(w.lblS6->caption(), text) << level;
    }
    for (const auto& [degrees, text] :
         std::vector<std::pair<int, std::string>>{{21, " 21"}, {0, " 0"}, {-5, "-5"}, {-20, "-20"}}) {
        w.Slider1->setValue(degrees);
        EXPECT_EQ(w.lblTemp->caption(), text) << degrees;
    }
}

// A file without Temp leaves the slider at its design value 21, unlike the 0 shown when there is
// no file at all.
TEST_F(Planner, DesignValuesAreShownWhenTheFileLeavesThem) {
    putFile("PORT=1\r\n");
    FrmBattCalc& w = frmBattCalc();
    EXPECT_EQ(w.lblTemp->caption(), " 21");
    EXPECT_EQ(w.lblS6->caption(), "-21 dB");
}

// Calc1 hides the days inputs and Calc0 brings them back. Basis1 swaps the upload field for the
// message and interval fields and unchecks Basis0.
TEST_F(Planner, TheChoicesShowOnlyTheInputsTheyUse) {
    FrmBattCalc& w = frmBattCalc();
    w.optCalc[1]->click();
    EXPECT_FALSE(shown(w.txtDays) || shown(w.Label5) || shown(w.Label3));
    w.optCalc[0]->click();
    EXPECT_TRUE(shown(w.txtDays) && shown(w.Label5) && shown(w.Label3));
    w.optBasis[1]->click();
    EXPECT_FALSE(shown(w.txtUpload) || shown(w.Label2[0]));
    EXPECT_TRUE(shown(w.Label2[1]) && shown(w.Label2[2]) && shown(w.txtMessage) && shown(w.txtInterval) &&
                shown(w.Label6));
    EXPECT_FALSE(w.optBasis[0]->isChecked());
}

// --- Calculate

struct CheckCase {
    const char* name;
    std::function<void(FrmBattCalc&)> arrange;
    std::string text;
    int style;
    std::string title;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) {
    return os << c.name;
}

// Builds a refusal case: an exclamation box with the program's title instead of "Battery
// Calculation".
CheckCase Refused(const char* name, std::function<void(FrmBattCalc&)> arrange, std::string text) {
    return {name, std::move(arrange), std::move(text), platform::vbExclamation, "Kestrovin PC"};
}

void Periodic(FrmBattCalc& w) {
    w.optBasis[1]->click();
}
// Chooses the custom pack first, then types its capacity.
void Custom(FrmBattCalc& w, const char* ampHours) {
    w.optModel[3]->click();
    w.txtAmpHours->setText(ampHours);
}

class CalculateChecks : public Planner, public ::testing::WithParamInterface<CheckCase> {};

// Each case starts from the window opened without a file: 1 day, 0 bytes, 1200 bit/s, level 1, 0 degrees,
// no pack (0 A-h).
TEST_P(CalculateChecks, ShowOneBoxAndCalculateOnlyWhenEveryInputIsUsable) {
    const CheckCase& c = GetParam();
    FrmBattCalc& w = frmBattCalc();
    c.arrange(w);
    w.cmdCalc->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u) << lastBox();
    EXPECT_EQ(dialogs.boxes()[0].text, c.text);
    EXPECT_EQ(dialogs.boxes()[0].style, c.style);
    EXPECT_EQ(dialogs.boxes()[0].title, c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Days, CalculateChecks,
    ::testing::Values(
        Refused(
            "Empty", [](FrmBattCalc& w) { w.txtDays->setText(""); }, "Please Enter the Number of Days"),
        Refused(
            "Negative", [](FrmBattCalc& w) { w.txtDays->setText("-1"); }, kPositiveOnly),
        Refused(
            "NotANumber", [](FrmBattCalc& w) { w.txtDays->setText("ten"); }, kPositiveOnly),
        Refused(
            "NumberAndText", [](FrmBattCalc& w) { w.txtDays->setText("10 days"); }, kPositiveOnly),
        Refused(
            "Blank", [](FrmBattCalc& w) { w.txtDays->setText(" "); }, kPositiveOnly),
        Refused(
            "Beyond32Bits", [](FrmBattCalc& w) { w.txtDays->setText("3000000000"); }, kPositiveOnly),
        // 60 h at standby need 0.03 A-h, more than no pack at all.
        CheckCase{"TwoAndAHalf", [](FrmBattCalc& w) { w.txtDays->setText("2.5"); },
                  "0.0 A-HRs Required,\rStandard  0 A-HR Alkaline Pack Has Insufficient Capacity\r"
                  "Recommend External Pack",
                  platform::vbExclamation, "Battery Calculation"},
        // The deployment length needs no days.
        CheckCase{"NotNeededForTheLength",
                  [](FrmBattCalc& w) {
                      // The length calculation ignores the empty days box and still reports, here
                      // 0 days for no pack.
                      w.optCalc[1]->click();
                      w.txtDays->setText("");
                  },
                  "Standard  0 A-HR Alkaline Pack will last for 0 Days", platform::vbOKOnly,
                  "Battery Calculation"}),
    testing_support::CaseName());

// When both message fields are empty the bytes-per-message text comes first, so message size is
// checked before the interval. A zero interval has its own text.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CalculateChecks,
    ::testing::Values(
        Refused(
            "UploadEmpty", [](FrmBattCalc& w) { w.txtUpload->setText(""); },
            "Please Enter the Number of Bytes to Upload"),
        Refused(
            "UploadNegative", [](FrmBattCalc& w) { w.txtUpload->setText("-5"); }, kPositiveOnly),
        Refused(
            "UploadNotANumber", [](FrmBattCalc& w) { w.txtUpload->setText("4k"); }, kPositiveOnly),
        Refused(
            "BothMessageFieldsEmpty",
            [](FrmBattCalc& w) {
                Periodic(w);
                w.txtMessage->setText("");
                w.txtInterval->setText("");
            },
            "Please Enter the Number of Bytes Per Message"),
        Refused(
            "IntervalEmpty",
            [](FrmBattCalc& w) {
                Periodic(w);
                w.txtInterval->setText("");
            },
            "Please Enter the Message Interval"),
        Refused(
            "MessageNegative",
            [](FrmBattCalc& w) {
                Periodic(w);
                w.txtMessage->setText("-1");
            },
            kPositiveOnly),
        Refused(
            "IntervalNegative",
            [](FrmBattCalc& w) {
                Periodic(w);
                w.txtInterval->setText("-10");
            },
            kPositiveOnly),
        // No basis chosen counts as periodic data.
        Refused(
            "NoBasis",
            [](FrmBattCalc& w) {
                // SetOption clears the upload choice without checking the periodic one, leaving no
                // basis chosen.
                SetOption(*w.optBasis[0], false);
                w.txtMessage->setText("");
            },
            "Please Enter the Number of Bytes Per Message"),
        Refused(
            "IntervalZero",
            [](FrmBattCalc& w) {
                Periodic(w);
                w.txtInterval->setText("0");
            },
            "Message Interval Cannot be Set to 0")),
    testing_support::CaseName());

// A custom pack refuses 0.5, non-numeric text and an empty box, although with no pack chosen 0 A-h
// is accepted. No bit rate selected (index -1) is refused too.
INSTANTIATE_TEST_SUITE_P(
    Pack, CalculateChecks,
    ::testing::Values(
        Refused(
            "CustomHalf", [](FrmBattCalc& w) { Custom(w, "0.5"); }, kPositiveOnly),
        Refused(
            "CustomNotANumber", [](FrmBattCalc& w) { Custom(w, "big"); }, kPositiveOnly),
        Refused(
            "CustomEmpty", [](FrmBattCalc& w) { Custom(w, ""); }, kPositiveOnly),
        // 24 h at standby need 0.012 A-h; 40 A-h at 0 degrees keep 30.
        CheckCase{"Custom40", [](FrmBattCalc& w) { Custom(w, "40"); },
                  "0.0 A-HRs Required,\rStandard  40 A-HR Alkaline Pack Has been derated for temperature to "
                  "30.0 A-HRs\rCan Be Deployed with Standard Alkaline Pack",
                  platform::vbOKOnly, "Battery Calculation"},
        // Without a chosen pack the custom text still gives the capacity; one beyond single precision
        // cannot be taken.
        Refused(
            "UnchosenCustomBeyondSinglePrecision", [](FrmBattCalc& w) { w.txtAmpHours->setText("1e39"); },
            kPositiveOnly),
        // 2e6 A-h at 0 degrees last 3e9 h, beyond a whole number of hours.
        Refused(
            "LengthBeyond32Bits",
            [](FrmBattCalc& w) {
                // Chooses the length calculation before the custom pack.
                w.optCalc[1]->click();
                Custom(w, "2e6");
            },
            kPositiveOnly),
        Refused(
            "NoBitRate", [](FrmBattCalc& w) { w.cboBaud->setCurrentIndex(-1); }, kPositiveOnly)),
    testing_support::CaseName());

// 30 days, 1000000 bytes, index 6 (2400 bit/s), level 8 (1.0 A) and pack 0 (18 A-h) at 21 degrees
// give 1.3 A-h. The same file with pack 2 at 0 degrees lasts 1672 days. Calculate also stores
// capacity and current in the shared globals.
TEST_F(Planner, CalculateSetsThePackAndTransmitCurrentAndReportsTheWorkedExample) {
    FrmBattCalc& w = frmBattCalc();
    w.txtDays->setText("30");
    w.txtUpload->setText("1000000");
    w.cboBaud->setCurrentIndex(6);  // 2400 bit/s
    w.UpDown2->setValue(8);
    w.Slider1->setValue(21);
    w.optModel[0]->click();
    w.cmdCalc->click();
    EXPECT_EQ(gBattCapacity, 18.0f);
    EXPECT_EQ(gTxCurrent, 1.0f);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "1.3 A-HRs Required,\rCan Be Deployed with Standard  18 A-HR Alkiline Pack");

    // The same file for the length of a deployment with the KL-50 pack at 0 degrees.
    w.optCalc[1]->click();
    w.optModel[2]->click();
    w.Slider1->setValue(0);
    w.cmdCalc->click();
    EXPECT_EQ(gBattCapacity, 28.0f);
    EXPECT_EQ(lastBox(), "Standard  28 A-HR Alkaline Pack will last for 1672 Days");
}

// --- the settings file

TEST_F(Planner, ClosingWithoutAFileWritesNothing) {
    // With no settings file, closing creates none, even after an input changed.
    frmBattCalc().txtDays->setText("9");
    frmBattCalc().Unload();
    EXPECT_FALSE(QFile::exists(kConfigFileName));
}

TEST_F(Planner, ClosingRewritesAnExistingFileWithEveryKeyAndTheNextOpeningReadsThemBack) {
    putFile("PORT=4\r\nTemp= 3\r\n");
    gCommPort = 7;
    gSoundSpeed = 1480.27f;
    FrmBattCalc& w = frmBattCalc();
    w.Slider1->setValue(-12);
    w.txtDays->setText("2.5");
    w.txtUpload->setText("123456");
    w.txtMessage->setText("64");
    w.txtInterval->setText("15");
    // Index 11 is written "ABaud= 11" and reopens as "15360".
    w.cboBaud->setCurrentIndex(11);
    w.optBasis[1]->click();
    w.optCalc[1]->click();
    w.optModel[3]->click();
    w.txtAmpHours->setText("33.5");
    w.UpDown2->setValue(7);
    w.Unload();
    const Lines expected{"PORT=7",      "PCBAUD=2",     "RNGUNIT=1",     "SOUNDSPD=1480.3", "SPDUNIT=0",
                         "Temp=-12",    "Days=2.5",     "Upload=123456", "Message=64",      "Interval=15",
                         "ABaud= 11",   "Basis0=False", "Basis1=True",   "Chem0=False",     "Chem1=False",
                         "Calc0=False", "Calc1=True",   "Model0=False",  "Model1=False",    "Model2=False",
                         "Model3=True", "Custom=33.5",  "PLevel= 7"};
    EXPECT_EQ(fileBytes(), joined(expected));

    FrmBattCalc& again = frmBattCalc();
    EXPECT_EQ(again.Slider1->value(), -12);
    EXPECT_EQ(again.txtDays->text(), "2.5");
    EXPECT_EQ(again.txtUpload->text(), "123456");
    EXPECT_EQ(again.txtMessage->text(), "64");
    EXPECT_EQ(again.txtInterval->text(), "15");
    EXPECT_EQ(again.cboBaud->currentText(), "15360");
    EXPECT_TRUE(again.optBasis[1]->isChecked() && again.optCalc[1]->isChecked() &&
                again.optModel[3]->isChecked());
    EXPECT_FALSE(again.optBasis[0]->isChecked() || again.optCalc[0]->isChecked() ||
                 again.optChem[0]->isChecked());
    EXPECT_EQ(again.txtAmpHours->text(), "33.5");
    EXPECT_EQ(again.UpDown2->value(), 7);
    again.Unload();
    EXPECT_EQ(fileBytes(), joined(expected));
}

// An empty file has no planner keys, so the design values are written: Temp= 21, empty texts,
// ABaud=-1 and every option False. With gViewCommands set, "VIEW=TRUE" follows the five link
// lines.
TEST_F(Planner, CommandViewPutsItsLineSixthInTheFullForm) {
    putFile("");  // a file without planner keys leaves the design values
    gViewCommands = true;
    EXPECT_EQ(frmBattCalc().cboBaud->currentIndex(), -1);
    frmBattCalc().Unload();
    const Lines designValues{
        "Temp= 21",     "Days=",        "Upload=",      "Message=",     "Interval=",   "ABaud=-1",
        "Basis0=False", "Basis1=False", "Chem0=False",  "Chem1=False",  "Calc0=False", "Calc1=False",
        "Model0=False", "Model1=False", "Model2=False", "Model3=False", "Custom=",     "PLevel= 1"};
    Lines lines = kLinkLines;
    lines.push_back("VIEW=TRUE");
    EXPECT_EQ(fileBytes(), joined(lines + designValues));
}

// Typed text is written as UTF-8 and shown unchanged when the window loads again.
TEST_F(Planner, TypedTextsAreKeptAsUtf8OnOneLineEach) {
    putFile("");
    frmBattCalc().txtAmpHours->setText(QString::fromUtf8("18 Ah \xC3\xA9t\xC3\xA9"));
    frmBattCalc().Unload();
    EXPECT_NE(fileBytes().find("Custom=18 Ah \xC3\xA9t\xC3\xA9\r\n"), std::string::npos);
    EXPECT_EQ(frmBattCalc().txtAmpHours->text(), QString::fromUtf8("18 Ah \xC3\xA9t\xC3\xA9"));
}

// Read at load, written at the end of the run, read by the next: a number box holds the number a double
// holds, every digit of it.
TEST_F(Planner, ANumberBoxKeepsTheDigitsOfADoubleAcrossARestart) {
    // Member pointers let one loop run every value through each of the four number boxes.
    const struct {
        const char* key;
        QLineEdit* FrmBattCalc::*box;
    } boxes[] = {{"Days", &FrmBattCalc::txtDays},
                 {"Upload", &FrmBattCalc::txtUpload},
                 {"Message", &FrmBattCalc::txtMessage},
                 {"Interval", &FrmBattCalc::txtInterval}};
    // 18 significant digits come back as 15, a trailing " h" is dropped, and a 17-digit integer is
    // shown as 9.87654321098765E+16.
    const struct {
        const char* value;
        const char* number;
    } values[] = {{"1234.56789", "1234.56789"},
                  {"0.123456789012345678 h", "0.123456789012346"},
                  {"98765432109876543", "9.87654321098765E+16"}};
    for (const auto& [key, box] : boxes) {
        for (const auto& [value, number] : values) {
            SCOPED_TRACE(std::string(key) + "=" + value);
            // WriteConfigFile closes the window, so the frmBattCalc() after it loads again from
            // the file just written. The Unload then writes the file a third time.
            putFile(std::string(key) + "=" + value + "\r\n");
            EXPECT_EQ((frmBattCalc().*box)->text().toStdString(), number);
            WriteConfigFile();
            const std::string line = "\r\n" + std::string(key) + "=" + number + "\r\n";
            EXPECT_NE(fileBytes().find(line), std::string::npos) << fileBytes();
            EXPECT_EQ((frmBattCalc().*box)->text().toStdString(), number);
            frmBattCalc().Unload();
            EXPECT_NE(fileBytes().find(line), std::string::npos) << fileBytes();
        }
    }
}

// A file written on another system may hold bytes that are not UTF-8: the box shows each byte as one
// character, and the value goes back as it came while the user leaves it; changed, it is a typed text.
TEST_F(Planner, ACustomValueThatIsNotUtf8GoesBackByteForByteUntilChanged) {
    // A byte that is not UTF-8 is shown as its Latin-1 character and written back as the same
    // single byte.
    putFile("Custom=12 \xB7 Ah\r\n");
    EXPECT_EQ(frmBattCalc().txtAmpHours->text(), QString::fromLatin1("12 \xB7 Ah"));
    WriteConfigFile();
    EXPECT_NE(fileBytes().find("\r\nCustom=12 \xB7 Ah\r\n"), std::string::npos) << fileBytes();
    EXPECT_EQ(frmBattCalc().txtAmpHours->text(), QString::fromLatin1("12 \xB7 Ah"));
    frmBattCalc().Unload();
    EXPECT_NE(fileBytes().find("\r\nCustom=12 \xB7 Ah\r\n"), std::string::npos) << fileBytes();

    // Once edited, the value is saved as typed text in UTF-8, so the same character is written as
    // two bytes.
    frmBattCalc().txtAmpHours->setText(QString::fromLatin1("14 \xB7 Ah"));
    frmBattCalc().Unload();
    EXPECT_NE(fileBytes().find("\r\nCustom=14 \xC2\xB7 Ah\r\n"), std::string::npos) << fileBytes();
}

// With neither a file nor a window, the end of a run writes the link lines and the default planner
// lines, and no window is left loaded.
TEST_F(Planner, TheEndOfARunWithoutAFileCreatesItInTheFullForm) {
    WriteConfigFile();
    EXPECT_EQ(fileBytes(), joined(kLinkLines + kDefaultPlannerLines));
    EXPECT_FALSE(frmBattCalcLoaded());
}

// Without a window opened, the planner lines read from the file go back unchanged.
TEST_F(Planner, TheEndOfARunKeepsThePlannerLinesOfTheFile) {
    const Lines planner{"Temp=-7",      "Days=12",      "Upload=500",   "Message=80",  "Interval=30",
                        "ABaud= 2",     "Basis0=False", "Basis1=True",  "Chem0=True",  "Chem1=False",
                        "Calc0=False",  "Calc1=True",   "Model0=False", "Model1=True", "Model2=False",
                        "Model3=False", "Custom=",      "PLevel= 5"};
    putFile(joined(Lines{"PORT=3", "PCBAUD=1", "RNGUNIT=0", "SOUNDSPD=1450.", "SPDUNIT=1"} + planner));
    ReadConfigFile();
    WriteConfigFile();
    EXPECT_EQ(fileBytes(),
              joined(Lines{"PORT=3", "PCBAUD=1", "RNGUNIT=0", "SOUNDSPD=1450.", "SPDUNIT=1"} + planner));
    EXPECT_FALSE(frmBattCalcLoaded());
}

// lines[6] is the Days line: five link lines take indices 0 to 4, Temp is 5 and Days is 6. The
// file goes to the folder named in Latin-1.
TEST_F(Planner, InputsAreKeptFromRunToRunInAStartFolderNamedInLatin1) {
    const std::string folder = enterFolderNamed(
        "donn\xE9"
        "es");
    frmBattCalc().Show();
    frmBattCalc().txtDays->setText("45");
    WriteConfigFile();
    Lines lines = kLinkLines + kDefaultPlannerLines;
    lines[6] = "Days=45";
    EXPECT_EQ(testing_support::BytesOfFile(folder + "/" + kConfigFileName), joined(lines));

    // WriteConfigFile closed the window, so this call loads it again from the file, showing 45.
    EXPECT_EQ(frmBattCalc().txtDays->text(), "45");
    frmBattCalc().txtDays->setText("60");
    frmBattCalc().Unload();
    lines[6] = "Days=60";
    EXPECT_EQ(testing_support::BytesOfFile(folder + "/" + kConfigFileName), joined(lines));
}

// The shown window's inputs are written, and then the window is unloaded.
TEST_F(Planner, TheEndOfARunWritesAnOpenPlannersInputsAndClosesIt) {
    frmBattCalc().Show();
    frmBattCalc().txtDays->setText("45");
    WriteConfigFile();
    Lines lines = kLinkLines + kDefaultPlannerLines;
    lines[6] = "Days=45";
    EXPECT_EQ(fileBytes(), joined(lines));
    EXPECT_FALSE(frmBattCalcLoaded());
}

}  // namespace

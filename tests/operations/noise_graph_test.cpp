// What the noise test makes of one read of the stream (the level, its bar's colour and height, the noise
// bar), how the graph scrolls, and the graph as it is drawn into its picture.
#include "operations/noise_graph.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <optional>
#include <string>

#include "case_name.h"
#include "platform/controls.h"
#include "platform/picture_box.h"

namespace operations_test {
namespace {

struct ReadCase {
    const char* name;
    std::string read;
    std::optional<float> level;  // nothing: the read holds no sample
    QRgb colour;
    int noiseBar;
};

class NoiseRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NoiseRead, LevelColourAndNoiseBar) {
    const ReadCase& c = GetParam();
    const auto level = NoiseReadLevel(c.read);
    ASSERT_EQ(level.has_value(), c.level.has_value());
    if (!level) return;
    EXPECT_FLOAT_EQ(*level, *c.level);
    EXPECT_EQ(NoiseBarColour(*level), c.colour);
    EXPECT_EQ(NoiseBarValue(*level), c.noiseBar);
}

constexpr QRgb kBlack = kNoSignalColour;
constexpr QRgb kGreen = kNormalColour;
constexpr QRgb kYellow = kNoisyColour;
constexpr QRgb kRed = kVeryNoisyColour;

INSTANTIATE_TEST_SUITE_P(
    Reads, NoiseRead,
    ::testing::Values(
        ReadCase{"SmallerOfTheTwo", "5A-3C\r\n", 60, kGreen, 20},
        ReadCase{"FirstSampleOfSeveral", "3C-40\r\n10-10\r\n", 60, kGreen, 20},
        ReadCase{"ACutSampleFirstIsNoSample", "C-40\r\n3C-40\r\n", std::nullopt, 0, 0},
        ReadCase{"Level80Black", "50-51", 80, kBlack, 0}, ReadCase{"Level79Green", "4F-60", 79, kGreen, 1},
        ReadCase{"Level40Green", "28-28", 40, kGreen, 40},
        ReadCase{"Level39Yellow", "27-30", 39, kYellow, 41},
        ReadCase{"Level24Yellow", "18-FF", 24, kYellow, 56}, ReadCase{"Level23Red", "17-FF", 23, kRed, 57},
        ReadCase{"Level81NoiseBarZero", "51-52", 81, kBlack, 0}, ReadCase{"Level95", "5F-5F", 95, kBlack, 0},
        ReadCase{"AboveTheEmptyBar", "FF-C8", 200, kBlack, 0},
        ReadCase{"NotHexReadsZeroAFullRedBar", "ZZ-40", 0, kRed, 80},
        ReadCase{"LowerCaseHex", "5a-3c", 60, kGreen, 20},
        ReadCase{"OnlyOneCharacterAfter", "40-7", 7, kRed, 73},
        ReadCase{"NothingAfterTheDash", "40-", 0, kRed, 80},
        ReadCase{"DashFirstIsNoSample", "-5051\r\n", std::nullopt, 0, 0},
        ReadCase{"DashSecondIsNoSample", "5-51\r\n", std::nullopt, 0, 0},
        ReadCase{"NoDash", "3C40\r\n", std::nullopt, 0, 0}, ReadCase{"EmptyRead", "", std::nullopt, 0, 0}),
    testing_support::CaseName{});

TEST(NoiseHistoryTest, StartsEmptyAndScrollsOnePlacePerSample) {
    NoiseHistory history;
    for (int j = 1; j <= NoiseHistory::kLength; ++j) EXPECT_FLOAT_EQ(history.at(j), kEmptyBarLevel);

    for (int s = 1; s <= NoiseHistory::kLength; ++s) history.add(static_cast<float>(s));
    EXPECT_FLOAT_EQ(history.at(1), 30);  // the newest leftmost
    EXPECT_FLOAT_EQ(history.at(30), 1);  // after 30 samples the first has reached the right end

    history.add(31);
    EXPECT_FLOAT_EQ(history.at(1), 31);
    EXPECT_FLOAT_EQ(history.at(30), 2);  // at the 31st it is dropped
}

// The graph drawn into its picture, and the picture as the window shows it after a repaint.
class NoiseGraphPicture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 372;  // 31 steps of 12 pixels
    static constexpr int kHeight = 190;

    // The shown colour at (x, y).
    QRgb shown(int x, int y) const { return shownImage_.pixel(x, y) & 0xFFFFFF; }
    // The centre column of bar j.
    static int barX(int j) { return j * kWidth / 31; }
    // The y of the top of a bar of `level`.
    static int topY(float level) { return static_cast<int>(level / 95.0f * kHeight); }

    void draw(const NoiseHistory& history) {
        DrawNoiseGraph(picture, history);
        // Drawn once, then shown by a repaint: the picture holds what was drawn.
        shownImage_ = picture.grab().toImage();
    }

    platform::PictureBox picture{kWidth, kHeight};

  private:
    QImage shownImage_;
};

TEST_F(NoiseGraphPicture, BarsGridAndBaseLine) {
    NoiseHistory history;
    history.add(200);  // position 6: below the base line, clipped
    history.add(95);   // position 5: no bar
    history.add(0);    // position 4: a full red bar
    history.add(30);   // position 3: yellow
    history.add(85);   // position 2: black
    history.add(60);   // position 1: green, leftmost
    draw(history);

    // The bars, each up to its level's top and not above it.
    EXPECT_EQ(shown(barX(1), topY(60) + 3), kNormalColour);
    EXPECT_EQ(shown(barX(1), kHeight - 10), kNormalColour);
    EXPECT_EQ(shown(barX(1), topY(60) - 3), platform::kWhite);
    EXPECT_EQ(shown(barX(2), topY(85) + 2), kNoSignalColour);
    EXPECT_EQ(shown(barX(2), topY(85) - 3), platform::kWhite);
    EXPECT_EQ(shown(barX(3), topY(30) + 3), kNoisyColour);
    EXPECT_EQ(shown(barX(4), 2), kVeryNoisyColour);
    EXPECT_EQ(shown(barX(4), kHeight - 10), kVeryNoisyColour);
    // An empty bar and one below the base line leave the picture white above the base line.
    for (const int j : {5, 6, 30}) EXPECT_EQ(shown(barX(j), kHeight - 10), platform::kWhite) << j;
    // Bars are 6 pixels wide, so the space between two neighbours stays white.
    EXPECT_EQ(shown((barX(1) + barX(2)) / 2, kHeight - 10), platform::kWhite);

    // The base line along the bottom, the grid lines at the tops of levels 79, 39 and 23.
    EXPECT_EQ(shown(kWidth / 2 + 6, kHeight - 1), kNoSignalColour);
    EXPECT_EQ(shown(0, kHeight - 1), kNoSignalColour);
    for (const float level : {79.0f, 39.0f, 23.0f}) {
        const int y = static_cast<int>(std::lround(level / 95.0 * kHeight));
        EXPECT_EQ(shown(barX(30) + 6, y), kNoSignalColour) << level;
        EXPECT_EQ(shown(barX(30) + 6, y + 2), platform::kWhite) << level;
    }
}

TEST_F(NoiseGraphPicture, EachRedrawStartsFromAClearPicture) {
    NoiseHistory history;
    history.add(0);
    draw(history);
    ASSERT_EQ(shown(barX(1), 2), kVeryNoisyColour);
    history.add(95);
    draw(history);
    EXPECT_EQ(shown(barX(1), 2), platform::kWhite);
    EXPECT_EQ(shown(barX(2), 2), kVeryNoisyColour);  // moved one step right
}

}  // namespace
}  // namespace operations_test

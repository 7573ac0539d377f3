#include "operations/noise_graph.h"

#include <algorithm>

#include "link/noise_field.h"
#include "link/vb_text.h"
#include "platform/picture_box.h"

namespace {

// How much of the height a level's bar fills, measured up from the base line.
float BarShare(float level) {
    return 1.0f - level / kEmptyBarLevel;
}

// The grid marks the tops of the bars of the band limits: levels 79, 39 and 23.
constexpr std::array<float, 3> kGridLevels{kEmptyBarLevel - 16, kEmptyBarLevel - 56, kEmptyBarLevel - 72};
constexpr int kGridWidth = 1;
constexpr int kBarWidth = 6;
// The noise bar reads 0 from this level on: the modem hears nothing but its own input stage.
constexpr int kNoSignalLevel = 80;

}  // namespace

std::optional<float> NoiseReadLevel(const std::string& read) {
    const auto field = SplitNoiseField(read);
    if (!field) return std::nullopt;
    return static_cast<float>(std::min(field->before, field->after));
}

QRgb NoiseBarColour(float level) {
    if (level > 79) return kNoSignalColour;
    if (level > 39) return kNormalColour;
    if (level > 23) return kNoisyColour;
    return kVeryNoisyColour;
}

int NoiseBarValue(float level) {
    const int32_t rounded = vb::CLng(level);
    return rounded <= kNoSignalLevel ? kNoSignalLevel - rounded : 0;
}

void NoiseHistory::add(float level) {
    std::copy_backward(levels_.begin(), levels_.end() - 1, levels_.end());
    levels_.front() = level;
}

void DrawNoiseGraph(platform::PictureBox& picture, const NoiseHistory& history) {
    const double width = picture.scaleWidth();
    const double height = picture.scaleHeight();
    picture.clear();
    picture.setLineWidth(kGridWidth);
    for (const float level : kGridLevels) {
        picture.moveTo(0, (1.0f - BarShare(level)) * height);
        picture.lineRelative(width, 0, picture.foreColor());
    }
    picture.setLineWidth(kBarWidth);
    picture.moveTo(0, height);
    picture.lineRelative(width, 0, picture.foreColor());
    for (int j = 1; j <= NoiseHistory::kLength; ++j) {
        const float level = history.at(j);
        picture.point(j * width / (NoiseHistory::kLength + 1), height);
        picture.lineRelative(0, -BarShare(level) * height, NoiseBarColour(level));
    }
}

#pragma once
// What the noise test makes of the modem's noise stream: a level per read, its colour band, the main
// window's noise bar, and the scrolling graph of the last 30 levels. A lower level means more noise.
#include <QRgb>
#include <array>
#include <optional>
#include <string>

namespace platform {
class PictureBox;
}

// A level this high or higher draws an empty bar; every place of a new history starts there.
inline constexpr float kEmptyBarLevel = 95.0f;

// The level of one read: the smaller of the two fields around its first "-"; nothing when the read holds
// no sample (no "-", or fewer than two characters before it).
std::optional<float> NoiseReadLevel(const std::string& read);

// The band a level falls in, as the legend names it.
inline constexpr QRgb kNoSignalColour = 0x000000;  // above 79
inline constexpr QRgb kNormalColour = 0x00FF00;    // above 39
inline constexpr QRgb kNoisyColour = 0xFFFF00;     // above 23
inline constexpr QRgb kVeryNoisyColour = 0xFF0000;
QRgb NoiseBarColour(float level);

// The main window's noise bar (0 to 89) for a level: 80 less the rounded level, 0 from 81 on.
int NoiseBarValue(float level);

// The last 30 levels, position 1 the newest.
class NoiseHistory {
  public:
    static constexpr int kLength = 30;
    NoiseHistory() { levels_.fill(kEmptyBarLevel); }
    // The newest level goes in at position 1; the oldest one drops out.
    void add(float level);
    float at(int position) const { return levels_.at(static_cast<size_t>(position - 1)); }

  private:
    std::array<float, kLength> levels_{};
};

// The whole graph, redrawn: the grid lines at the tops of the bars of levels 79, 39 and 23, the base line,
// and one bar per position, the newest leftmost. A level above 95 draws below the base line, clipped.
void DrawNoiseGraph(platform::PictureBox& picture, const NoiseHistory& history);

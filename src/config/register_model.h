#pragma once
// The register model of the register dialog, in one table: for each register the dialog edits, the
// caption beside it, the control that edits it, the control's range, how a stored value maps onto the
// control and back, and how each control position reads. The dialog loads from it and Set reads back
// through it; the texts of the two read-only values (S0, S9) are here too.
#include <array>
#include <cstdint>
#include <string>

namespace config {

enum class ControlKind { UpDown, List };

struct RegisterControl {
    int16_t reg;
    const char* caption;  // the describing label beside the control
    const char* control;  // the dialog's up-down or drop-down list
    const char* label;    // the value box an up-down writes; nullptr for a list
    ControlKind kind;
    int lowest;   // the control's lowest position
    int highest;  // its highest (a list: its last index; the rate list may offer fewer, RateEntries)
    int (*toControl)(int stored);
    int (*toStored)(int position);
    // An up-down's value box text, or a list's entry, at a position.
    std::string (*shown)(int position);
};

// S1, S2, S4, S6, S7, S8, S10, S12, S13, S14, S15, S17, S18, in the order the dialog loads them.
const std::array<RegisterControl, 13>& RegisterControls();
// The row of a register the dialog edits; throws std::out_of_range for any other register.
const RegisterControl& ControlFor(int reg);

// How many entries the rate list (S4) offers: 12 when the modem that receives at these rates has the
// coprocessor, else the 7 up to 2400 bit/s.
int RateEntries(bool receiverHasCoprocessor);
// The highest position a control offers in the dialog (the rate list as long as RateEntries says).
int HighestPosition(const RegisterControl& row, bool receiverHasCoprocessor);

// Where a control stands for a stored value. A stored value the control cannot show leaves an up-down
// at its nearest end (or the step that shows it nearly) and a list with nothing chosen (-1), and is not
// in range.
struct ControlPosition {
    int position;
    bool inRange;
};
ControlPosition PositionFor(const RegisterControl& row, int stored, int highest);

// The firmware version from the S0 text: major from its first two characters, minor from its last
// ("052" gives "5.2").
std::string VersionText(const std::string& s0Text);
// The fastest acoustic rate a modem receives (S9): with the coprocessor or without.
std::string MaxReceiveRateText(bool coprocessor);

// The verbose level the dialog shows for the end of the run, from the kept S13 text (its leading number).
int SavedVerboseIndex(const std::string& savedS13);
// The kept S13 text of a chosen verbose level ("00" and the level: "004").
std::string SavedVerboseText(int index);
// The level the local modem keeps while the program runs, whatever level is kept for the end.
inline constexpr int16_t kRunVerboseLevel = 2;

}  // namespace config

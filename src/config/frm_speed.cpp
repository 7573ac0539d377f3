/*
 * Lets the user pick the unit for relative speed between the modems. On load, the option given by
 * NearestOption for gSpeedUnits among the two is selected, and each option click stores its index
 * in mUnit. Set copies mUnit into gSpeedUnits and unloads the window.
 */
#include "config/frm_speed.h"

#include "config/config_window.h"
#include "config/serial_word.h"
#include "link/shared_state.h"

namespace {
platform::FormSlot<FrmSpeed> gSlot;
constexpr int kUnitOptions = 2;
}  // namespace

FrmSpeed::FrmSpeed() : platform::Form("frmSpeed") {
    using namespace config_window;
    QBoxLayout& top = StartWindow(*this, "Relative Speed Units");
    optUnit = AddOptions(top, "Units of Measure", {"Nautical Miles/HR (Knots)", "Kilometers/HR"},
                         [this](int index) { mUnit = static_cast<int16_t>(index); });
    cmdSet = AddSetButton(top, "Set", true, [this] { cmdSet_Click(); });
    FixSize(*this, top);
}

void FrmSpeed::Form_Load() {
    optUnit->select(NearestOption(gSpeedUnits, kUnitOptions));
}

void FrmSpeed::cmdSet_Click() {
    gSpeedUnits = mUnit;
    Unload();
}

FrmSpeed& frmSpeed() {
    return gSlot.get();
}
bool frmSpeedLoaded() {
    return gSlot.loaded();
}

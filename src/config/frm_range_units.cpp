#include "config/frm_range_units.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <cmath>

#include "config/config_window.h"
#include "config/serial_word.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"

namespace {
platform::FormSlot<FrmRangeUnits> gSlot;
constexpr int kUnitOptions = 5;
constexpr int kSpeedLength = 7;
}  // namespace

std::optional<float> SoundSpeedFromText(const std::string& text) {
    const double speed = vb::Val(text);
    if (!std::isfinite(speed) || speed <= 0.0) return std::nullopt;
    const float single = vb::CSng(speed);
    if (!std::isfinite(single) || single <= 0.0f) return std::nullopt;
    return single;
}

std::string SoundSpeedText(float speed) {
    return vb::Format(speed, "0.00#");
}

FrmRangeUnits::FrmRangeUnits() : platform::Form("frmRangeUnits") {
    using namespace config_window;
    QBoxLayout& top = StartWindow(*this, "Range Options");
    optUnit =
        AddOptions(top, "Range Units", {"Kilometers", "Meters", "Statute Miles", "Feet", "Nautical Miles"},
                   [this](int index) { mUnit = static_cast<int16_t>(index); });
    auto* speedFrame = new QGroupBox("Speed of Sound");
    auto* row = new QHBoxLayout(speedFrame);
    txtSpeed = new QLineEdit;
    txtSpeed->setObjectName("txtSpeed");
    txtSpeed->setAlignment(Qt::AlignCenter);
    txtSpeed->setMaxLength(kSpeedLength);
    lblUOM = new QLabel("m/s");
    row->addWidget(txtSpeed);
    row->addWidget(lblUOM);
    top.addWidget(speedFrame);
    cmdSet = AddSetButton(top, "Set", true, [this] { cmdSet_Click(); });
    FixSize(*this, top);
}

void FrmRangeUnits::Form_Load() {
    optUnit->select(NearestOption(gRangeUnits, kUnitOptions));
    txtSpeed->setText(QString::fromStdString(SoundSpeedText(gSoundSpeed)));
}

void FrmRangeUnits::cmdSet_Click() {
    const auto speed = SoundSpeedFromText(platform::toBytes(txtSpeed->text()));
    if (!speed) {
        platform::MsgBox("The speed of sound must be a number of metres per second greater than 0.",
                         platform::vbExclamation, "Range Options");
        txtSpeed->setFocus();
        return;
    }
    gRangeUnits = mUnit;
    gSoundSpeed = *speed;
    Unload();
}

FrmRangeUnits& frmRangeUnits() {
    return gSlot.get();
}
bool frmRangeUnitsLoaded() {
    return gSlot.loaded();
}

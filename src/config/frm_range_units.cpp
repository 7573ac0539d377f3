#include "config/frm_range_units.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QValidator>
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

// Limits what the user types, as a maximum length would, but not what the window puts in: a maximum
// length would cut the stored speed it shows (1480.555 to 1480.55), and Set would keep the cut value.
// Typing into such a longer text can shorten it, not lengthen it.
class SpeedTypingLimit : public QValidator {
  public:
    SpeedTypingLimit(int length, QObject* parent) : QValidator(parent), length_(length) {}
    // The text the window puts in, whole whatever its length.
    void setShown(const QString& text) { shown_ = text; }
    State validate(QString& input, int& /*position*/) const override {
        return input.size() <= length_ || input == shown_ ? Acceptable : Invalid;
    }

  private:
    int length_;
    QString shown_;
};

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
    typedLength_ = new SpeedTypingLimit(kSpeedLength, txtSpeed);
    txtSpeed->setValidator(typedLength_);
    lblUOM = new QLabel("m/s");
    row->addWidget(txtSpeed);
    row->addWidget(lblUOM);
    top.addWidget(speedFrame);
    cmdSet = AddSetButton(top, "Set", true, [this] { cmdSet_Click(); });
    FixSize(*this, top);
}

void FrmRangeUnits::Form_Load() {
    optUnit->select(NearestOption(gRangeUnits, kUnitOptions));
    const QString speed = QString::fromStdString(SoundSpeedText(gSoundSpeed));
    typedLength_->setShown(speed);
    txtSpeed->setText(speed);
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

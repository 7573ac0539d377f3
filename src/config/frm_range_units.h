#pragma once
// The unit ranges are shown in and the speed of sound modem ranges are rescaled by.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class SpeedTypingLimit;

class FrmRangeUnits : public platform::Form {
    Q_OBJECT
  public:
    FrmRangeUnits();

    platform::OptionGroup* optUnit = nullptr;
    QLineEdit* txtSpeed = nullptr;
    QLabel* lblUOM = nullptr;
    QPushButton* cmdSet = nullptr;

    int16_t mUnit = 0;

    void cmdSet_Click();

  protected:
    void Form_Load() override;

  private:
    SpeedTypingLimit* typedLength_ = nullptr;  // txtSpeed's limit on typing
};

FrmRangeUnits& frmRangeUnits();
bool frmRangeUnitsLoaded();

// The speed of sound a typed text gives: its leading number, when that is a positive speed; nothing
// otherwise (a speed of 0 would show every range as 0).
std::optional<float> SoundSpeedFromText(const std::string& text);
// The speed as the window shows it: two decimals at least, three at most (1500 shows as "1500.00").
std::string SoundSpeedText(float speed);

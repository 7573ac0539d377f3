#pragma once
// The unit of the relative speed between the modems: knots or km/h.
#include <QPushButton>
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"

class FrmSpeed : public platform::Form {
    Q_OBJECT
  public:
    FrmSpeed();

    platform::OptionGroup* optUnit = nullptr;
    QPushButton* cmdSet = nullptr;

    int16_t mUnit = 0;

    void cmdSet_Click();

  protected:
    void Form_Load() override;
};

FrmSpeed& frmSpeed();
bool frmSpeedLoaded();

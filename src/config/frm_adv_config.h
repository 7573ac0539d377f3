#pragma once
// The local modem's acoustic frequency band (S24).
#include <QPushButton>
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"

class FrmAdvConfig : public platform::Form {
    Q_OBJECT
  public:
    FrmAdvConfig();

    platform::OptionGroup* optFreq = nullptr;
    QPushButton* cmdSet = nullptr;

    int16_t mBand = 0;

    void cmdSet_Click();

  protected:
    void Form_Load() override;

  private:
    bool sendBand();
};

FrmAdvConfig& frmAdvConfig();
bool frmAdvConfigLoaded();

/*
 * Declares the band window: the constructor builds its public controls, and mBand holds the chosen
 * band number until SET sends its code.
 */
#pragma once
// The local modem's acoustic frequency band (S24).
#include <QPushButton>
#include <cstdint>

#include "link/modem_buttons.h"
#include "platform/controls.h"
#include "platform/form.h"

class FrmAdvConfig : public platform::Form {
    Q_OBJECT
  public:
    FrmAdvConfig();

    platform::OptionGroup* optFreq = nullptr;
    QPushButton* cmdSet = nullptr;
    platform::Label* lblModemBusy = nullptr;

    // 0 is Non-Standard; 1 to 5 are the band numbers of kFrequencyBands.
    int16_t mBand = 0;

    void cmdSet_Click();

  protected:
    void Form_Load() override;
    bool Form_Unload() override;

  private:
    bool sendBand();

    ModemButtons mModemButtons{*this};
};

FrmAdvConfig& frmAdvConfig();
bool frmAdvConfigLoaded();

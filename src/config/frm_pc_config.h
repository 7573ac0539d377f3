#pragma once
// The serial link between a modem and the computer: speed, line driver, echo and handshaking (S3, S11).
// Live (gConfigTarget 3) it changes the local modem and the PC's port together and tests the handshaking;
// otherwise it only puts the choice into the register dialog's edit copy gRegNew.
#include <QPushButton>
#include <cstdint>
#include <optional>
#include <string>

#include "link/modem_buttons.h"
#include "platform/controls.h"
#include "platform/form.h"

class FrmPCConfig : public platform::Form {
    Q_OBJECT
  public:
    FrmPCConfig();

    platform::OptionGroup* optBaud = nullptr;
    platform::OptionGroup* optHand = nullptr;
    platform::OptionGroup* optSerial = nullptr;
    platform::OptionGroup* optEcho = nullptr;
    platform::OptionGroup* optComm = nullptr;
    QPushButton* cmdSet = nullptr;
    platform::Label* lblModemBusy = nullptr;

    // A stored value no option shows leaves its choice empty: SET then keeps that value.
    std::optional<int16_t> mBaud;
    std::optional<int16_t> mHand;
    int16_t mComm = 0;
    int16_t mSerial = 0;
    int16_t mEcho = 0;
    bool mChanged = false;

    void cmdSet_Click();
    void optSerial_Click(int index);

  protected:
    void Form_Load() override;
    bool Form_QueryUnload(int reason) override;
    bool Form_Unload() override;

  private:
    void selectSerial(int index);
    void setHardwareHandshakingOffered(bool offered);
    bool confirmDriver(const std::string& driver);
    int16_t speedCode() const;
    int16_t pcBaudIndex() const;
    int16_t handshaking() const;
    void setLive();
    void setEditOnly();
    bool changeLive(int16_t s3);
    bool reopenPort(int16_t s3);
    bool testHandshaking(int16_t hand);
    void finish();

    ModemButtons mModemButtons{*this};
    bool mArmed = false;
    int16_t loadedCode_ = 0;  // the speed code S3 held at load
};

FrmPCConfig& frmPCConfig();
bool frmPCConfigLoaded();

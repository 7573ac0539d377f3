#pragma once
// The results of the automatic configuration: both power levels and the uplink bit rate set. The link
// stays in command mode until the user has read them; OK, or the Close box, puts it back on line.
#include <QPushButton>
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class FrmAutoConRes : public platform::Form {
    Q_OBJECT
  public:
    FrmAutoConRes();

    platform::Label* Label7 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label4 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label5 = nullptr;
    platform::Label* Label3 = nullptr;
    platform::Label* Label6 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

  protected:
    bool Form_QueryUnload(int reason) override;
};

FrmAutoConRes& frmAutoConRes();
bool frmAutoConResLoaded();

// A power level as this window words it: "Full", or the attenuation as "-9dB"; a remote level never read
// was left as it was.
std::string AutoConfigPowerText(int16_t level);

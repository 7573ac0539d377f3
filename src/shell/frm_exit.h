#pragma once
// The exit warning: the modem's idle time is infinite, so a battery-powered modem would never sleep.
// OK goes on with the exit; Cancel keeps the program running to change the configuration.
#include <QCheckBox>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmExit : public platform::Form {
    Q_OBJECT
  public:
    FrmExit();

    QCheckBox* chkNoShowExit = nullptr;
    platform::RichText* txtMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    // Esc presses Cancel.
    void reject() override;

  private:
    void noteNoShowChoice();
};

FrmExit& frmExit();
bool frmExitLoaded();

#pragma once
#include "platform/form.h"

// The PC serial port window; for now it only lets the user acknowledge and close it.
class FrmComm : public platform::Form {
    Q_OBJECT
  public:
    FrmComm();

    void cmdOK_Click();
};

FrmComm& frmComm();
bool frmCommLoaded();

#pragma once
// "No Response Remote Modem": a remote unit that answered before is silent now. It only informs.
#include <QGroupBox>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmNoRemote : public platform::Form {
    Q_OBJECT
  public:
    FrmNoRemote();

    QGroupBox* Frame1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};

FrmNoRemote& frmNoRemote();
bool frmNoRemoteLoaded();

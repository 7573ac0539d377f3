#pragma once
// "Modem / Release Selection": the ID of the remote unit to contact, or FSK release tones only.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmIDSelect : public platform::Form {
    Q_OBJECT
  public:
    FrmIDSelect();

    QGroupBox* Frame1 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* lblID = nullptr;
    QLineEdit* txtID = nullptr;  // the start-up presets it with the current remote ID
    QPushButton* cmdOK = nullptr;
    QGroupBox* Frame2 = nullptr;
    platform::Label* Label2 = nullptr;
    QPushButton* cmdRelease = nullptr;

    void cmdOK_Click();
    void cmdRelease_Click();

  protected:
    void Form_Load() override;
};

FrmIDSelect& frmIDSelect();
bool frmIDSelectLoaded();

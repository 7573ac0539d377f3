#pragma once
// The last question before a release command goes out: YES or NO, with the unit's ID shown, and the
// choice not to be asked again (kept in the per-user settings store).
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmReleaseConfirm : public platform::Form {
    Q_OBJECT
  public:
    FrmReleaseConfirm();

    platform::Label* Label1 = nullptr;
    QLineEdit* txtID = nullptr;
    platform::Label* Label2 = nullptr;
    QPushButton* Command1 = nullptr;  // YES
    QPushButton* Command2 = nullptr;  // NO
    QCheckBox* chkNoShowRelease = nullptr;

    void Command1_Click();
    void Command2_Click();

  protected:
    void Form_Load() override;
    bool Form_Unload() override;
};

FrmReleaseConfirm& frmReleaseConfirm();
bool frmReleaseConfirmLoaded();

// The stored choice: true when the confirmation is not to be shown.
bool StoredNoShowReleaseConfirm();

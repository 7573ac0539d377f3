#pragma once
// "Remote Modem ": no remote unit has answered yet. Retry with another ID or local power, search for any
// unit in range, or go on without a remote (local-only mode).
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "platform/controls.h"
#include "platform/form.h"

class FrmRemote : public platform::Form {
    Q_OBJECT
  public:
    FrmRemote();

    QGroupBox* Frame1 = nullptr;
    std::array<platform::Label*, 2> Label2{};
    std::array<platform::Label*, 2> Label3{};
    platform::Label* lblRemote = nullptr;
    platform::UpDown* UpDown1 = nullptr;  // remote ID 0..99
    platform::Label* lblPower = nullptr;
    platform::UpDown* UpDown2 = nullptr;  // local power level counted from 0: value v is level v + 1
    platform::Label* Label1 = nullptr;
    QPushButton* cmdSet = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdOK = nullptr;

    void UpDown1_Change();
    void UpDown2_Change();
    void cmdSet_Click();
    void cmdSearch_Click();
    void cmdOK_Click();

    // RETRY or SEARCH was chosen: closing must not switch to local-only mode.
    bool mProceed = false;

  protected:
    void Form_Load() override;
    bool Form_Unload() override;
};

// The window's default instance; shown modally, it also runs the retry or search the user chose once it
// closed.
FrmRemote& frmRemote();
bool frmRemoteLoaded();

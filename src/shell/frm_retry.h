#pragma once
// "Check Modem Connection": no local modem answered at start-up. Retry, another comm port, going on
// without a modem, or quitting.
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "platform/controls.h"
#include "platform/form.h"

class FrmRetry : public platform::Form {
    Q_OBJECT
  public:
    FrmRetry();

    QGroupBox* Frame1 = nullptr;
    std::array<platform::Label*, 3> Label1{};
    QPushButton* cmdRetry = nullptr;
    QPushButton* cmdComm = nullptr;
    QPushButton* cmdDemo = nullptr;
    QPushButton* cmdExit = nullptr;

    void cmdRetry_Click();
    void cmdComm_Click();
    void cmdDemo_Click();
    [[noreturn]] void cmdExit_Click();

  protected:
    void Form_Load() override;
};

// The window's default instance; shown modally, it also runs the retry the user chose once it closed.
FrmRetry& frmRetry();
bool frmRetryLoaded();

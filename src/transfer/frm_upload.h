#pragma once
// "Sending File": the file, its size, the bytes handed to the modem and the estimated transmission so far.
// It has no Close box; Halt Transfer, or unloading it by code, asks the running transfer to stop.
#include <QProgressBar>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmUpload : public platform::Form {
    Q_OBJECT
  public:
    FrmUpload();

    platform::Label* Label4 = nullptr;
    platform::Label* lblFile = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* lblSize = nullptr;
    platform::Label* Label3 = nullptr;
    platform::Label* Label7 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    platform::Label* Label2[4] = {};
    platform::Label* Label6 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* cmdHalt = nullptr;

    void cmdHalt_Click();

  protected:
    bool Form_Unload() override;
};

FrmUpload& frmUpload();
bool frmUploadLoaded();
// Unloads the window when it is loaded; touches nothing otherwise.
void UnloadFrmUpload();

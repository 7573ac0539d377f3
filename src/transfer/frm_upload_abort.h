#pragma once
// "Upload Aborted": shown while the modem still transmits what a halted transfer had handed it. It has no
// buttons and no Close box; the abort that shows it unloads it.
#include "platform/controls.h"
#include "platform/form.h"

class FrmUploadAbort : public platform::Form {
    Q_OBJECT
  public:
    FrmUploadAbort();

    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Animation* Animation1 = nullptr;

  protected:
    void Form_Load() override;
    bool Form_Unload() override;
};

FrmUploadAbort& frmUploadAbort();
bool frmUploadAbortLoaded();
// Unloads the window when it is loaded; touches nothing otherwise.
void UnloadFrmUploadAbort();

#pragma once
// The progress window of the automatic configuration: which step runs, over a playing modem clip. It has
// no buttons and no Close box; the steps show and hide it.
#include "platform/controls.h"
#include "platform/form.h"

class FrmAutoConfig : public platform::Form {
    Q_OBJECT
  public:
    FrmAutoConfig();

    platform::Label* Label1 = nullptr;
    platform::Animation* Animation1 = nullptr;

  protected:
    void Form_Load() override;
    bool Form_Unload() override;
};

FrmAutoConfig& frmAutoConfig();
bool frmAutoConfigLoaded();

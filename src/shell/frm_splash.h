#pragma once
// The splash window; loading it runs the whole start-up.
#include "platform/controls.h"
#include "platform/form.h"

class FrmSplash : public platform::Form {
    Q_OBJECT
  public:
    FrmSplash();

    QLabel* Picture1 = nullptr;  // the program icon
    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;  // version and date
    platform::Animation* Animation1 = nullptr;

  protected:
    void Form_Load() override;
    bool Form_Unload() override;

  private:
    void buildLayout();
};

FrmSplash& frmSplash();
bool frmSplashLoaded();
// The program's entry into its own code: loads the splash.
void StartProgram();

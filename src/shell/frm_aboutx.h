#pragma once
// The About window: the program's name, version and rights, framed in blue, without a title bar. Return
// and Esc close it as OK does.
#include <QLabel>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmAboutx : public platform::Form {
    Q_OBJECT
  public:
    FrmAboutx();

    QLabel* picIcon = nullptr;
    QLabel* picLogo = nullptr;
    platform::Label* lblTitle = nullptr;
    platform::Label* lblVersion = nullptr;
    platform::Label* lblRights = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
};

FrmAboutx& frmAboutx();
bool frmAboutxLoaded();

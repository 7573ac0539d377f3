#pragma once
// The notice that the remote datalogger holds nothing to download. The modem waits in command mode while
// it is up; OK or its Close box returns it on line.
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmEmptydatalogger : public platform::Form {
    Q_OBJECT
  public:
    FrmEmptydatalogger();

    platform::Label* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

  protected:
    void Form_Load() override;
    bool Form_QueryUnload(int reason) override;
};

FrmEmptydatalogger& frmEmptydatalogger();
bool frmEmptydataloggerLoaded();

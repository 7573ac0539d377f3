#pragma once
// "Datalogger Download Time": the count and the time its download will take, with Continue and Cancel.
// The modem waits in command mode while it is up; whatever closes it, except Continue, returns it on line.
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

class FrmDLTime : public platform::Form {
    Q_OBJECT
  public:
    FrmDLTime();

    platform::Label* Label5 = nullptr;  // the count
    platform::Label* Label6 = nullptr;
    platform::Label* Label1 = nullptr;  // hours
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;  // minutes
    platform::Label* Label4 = nullptr;
    platform::Label* Label8 = nullptr;
    QPushButton* Command1 = nullptr;  // Continue
    QPushButton* Command2 = nullptr;  // Cancel

    // Shown for a download: the window holds the modem (link/conversation.h) in command mode until it hands
    // it on or closes; nothing else talks to the modem meanwhile.
    void ShowHoldingLink();
    // The download has started and holds the modem now (or the run ends): closing the window leaves the
    // link alone.
    void HandOverLink();

    void Command1_Click();
    void Command2_Click();

  protected:
    bool Form_Unload() override;
    void reject() override;

  private:
    bool holdsLink_ = false;
};

FrmDLTime& frmDLTime();
bool frmDLTimeLoaded();

#pragma once
// "Automatic Ranger": ranges to the remote unit again and again and keeps a time-stamped log, for
// instance to follow a released unit as it rises. The modem is in command mode from the window's load
// until its caller puts it back on line.
#include <QGroupBox>
#include <QPushButton>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class FrmRange : public platform::Form {
    Q_OBJECT
  public:
    FrmRange();

    QGroupBox* Frame1 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::RichText* txtTerminal = nullptr;  // the log: appended to, never cleared while the window lives
    QPushButton* cmdAutoRange = nullptr;        // Start
    QPushButton* cmdHalt = nullptr;
    QPushButton* cmdCancel = nullptr;  // Close

    // Runs measurements until Halt; returns when the loop has stopped.
    void cmdAutoRange_Click();
    void cmdHalt_Click();
    void cmdCancel_Click();
    void txtTerminal_Change();

    // Halt was pressed: the loop stops after the measurement in progress.
    bool mHalt = false;

  protected:
    void Form_Load() override;
    // Esc presses Close, while Close can be pressed.
    void reject() override;

  private:
    class Running;
    void setRunning(bool running);
};

FrmRange& frmRange();
bool frmRangeLoaded();

// Appends to the ranger's log; nothing once the ranger has closed (a measurement that was under way
// when it closed must not bring it back).
void AppendToRangeLog(const std::string& text);

// Auto-Range: the ranger, modally; once it has closed, the modem goes back on line.
void RunAutoRanger();

#pragma once
// "Ping Test": the local modem pings at a chosen frequency from 3 to 42 kHz. Opening the window puts the
// modem into ping mode; closing it leaves ping mode and gives the link-state text back.
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class FrmPingTest : public platform::Form {
    Q_OBJECT
  public:
    FrmPingTest();

    QGroupBox* Frame1 = nullptr;  // "Frequency"
    QSlider* Slider1 = nullptr;
    platform::Label* lblFreq = nullptr;  // kHz: blue from a slider move until Set sends it
    platform::Label* Label1 = nullptr;   // "KHz"
    QPushButton* cmdSet = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;

    void Slider1_Change();
    void cmdSet_Click();
    void cmdStart_Click();
    void cmdStop_Click();

    // "ATT4" was answered: "X" is owed when the window closes.
    bool inPingMode() const { return pingMode_; }

  protected:
    void Form_Load() override;
    bool Form_Unload() override;

  private:
    bool pingMode_ = false;
    std::string savedLinkState_;
};

FrmPingTest& frmPingTest();
bool frmPingTestLoaded();

// The menu's ping test: the window, modally, then back on line. A close of the main window that waits
// for the link when ping mode has been entered skips the window, so it is carried out at once.
void RunPingTest();

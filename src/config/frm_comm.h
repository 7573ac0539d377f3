#pragma once
// The PC's serial port number and speed: kept in the per-user store and shared state, then the port is
// opened again with them.
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class FrmComm : public platform::Form {
    Q_OBJECT
  public:
    FrmComm();

    platform::OptionGroup* optComm = nullptr;
    platform::OptionGroup* optBaud = nullptr;
    QLabel* lblDevice = nullptr;  // the device the chosen COM number opens
    QPushButton* cmdSet = nullptr;

    int16_t mBaud = 0;  // the PC speed index
    int16_t mComm = 0;  // the port number

    void cmdSet_Click();

  protected:
    void Form_Load() override;

  private:
    void optComm_Click(int index);
};

FrmComm& frmComm();
bool frmCommLoaded();

// OpenCommPort, run so that a failure whose comm-port window chooses again is retried after that window
// has returned, not inside it. gPortOpen tells the outcome.
void ReopenCommPort();

// The port number as the per-user store keeps it: the decimal number after one blank (" 3").
std::string StoredCommPortText(int16_t port);

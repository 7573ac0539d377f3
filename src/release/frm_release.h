#pragma once
// The release window: the unit it was opened for, the release code, the exchange's two status labels,
// and, while a burn-wire unit burns through its wire, Check Range, Check Status and Cancel. While another
// operation keeps the modem, Send and the checks are off and a line says why.
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <memory>
#include <string>

#include "link/modem_buttons.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "release/release_code.h"

class FrmRelease : public platform::Form {
    Q_OBJECT
  public:
    FrmRelease();

    QFrame* Frame1 = nullptr;
    platform::Label* lblMessage = nullptr;
    platform::Animation* Animation1 = nullptr;
    platform::Label* Label2 = nullptr;
    QLineEdit* txtCode = nullptr;
    QGroupBox* Frame2 = nullptr;
    platform::Label* lblPassword = nullptr;
    platform::Label* lblConfirmation = nullptr;
    platform::Label* lblModemBusy = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdStatus = nullptr;
    QPushButton* cmdRange = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::unique_ptr<platform::Timer> Timer1;

    // The burn-wire release was confirmed while the window waited.
    bool VexloModemReleased = false;

    // The unit the window is opened for: Send releases it or nothing.
    void keepUnit(ReleaseKind kind, int16_t remoteId);
    ReleaseKind kind() const { return kind_; }
    int16_t remoteId() const { return remoteId_; }

    void setEntryEnabled(bool enabled);   // Send, Cancel and the code box
    void setChecksEnabled(bool enabled);  // Check Status and Check Range
    void setPasswordState(const std::string& state);
    void setConfirmationState(const std::string& state);
    void playAnimation();
    void stopAnimation();  // back to its first frame, standing
    void bringToFront();

    // Waits, modally, with the burn-wire watch running, until the window is closed.
    void awaitBurnWire();
    bool awaitingBurnWire() const { return awaitingBurnWire_; }
    // The burn-wire message has come while the window waited.
    void burnWireReleased();

    void cmdSend_Click();
    void cmdRange_Click();
    void cmdStatus_Click();
    void cmdCancel_Click();
    void Timer1_Timer();

  protected:
    void Form_Load() override;
    bool Form_Unload() override;
    // Esc presses Cancel while Cancel is enabled.
    void reject() override;

  private:
    bool unitStillAddressed() const;
    bool confirmed();
    void sendReleaseCommand();
    // Runs a check of the waiting unit with the watch's tick paused, so the tick takes none of its reply.
    template <class Check>
    void runCheck(Check check);
    template <class Check>
    void checkWaitingUnit(Check& check);

    ModemButtons modemButtons_{*this};
    ReleaseKind kind_ = ReleaseKind::Release;
    int16_t remoteId_ = 0;
    // The Send's exchange runs: it, not Cancel, returns the modem on line.
    bool exchangeRunning_ = false;
    bool checkRunning_ = false;
    bool cancelAfterCheck_ = false;
    bool awaitingBurnWire_ = false;
};

FrmRelease& frmRelease();
bool frmReleaseLoaded();

// Fills the release window for the remote unit addressed now and shows it, modeless.
void ShowReleaseDialog();

#pragma once
// "Release Commands": FSK tone commands to an acoustic release or transponder, and transponder
// interrogations with their replies logged. It takes the modem into command mode when it loads and leaves
// it there when it closes; its opener decides whether the link goes back on line.
#include <QGroupBox>
#include <QPushButton>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class FrmFSKCmd : public platform::Form {
    Q_OBJECT
  public:
    FrmFSKCmd();

    // The local modem's settings as the load reads them. A reply without a value (or none at all) gives no
    // tone duration and a turnaround of 0.
    std::optional<int16_t> GetToneDuration();
    float GetTurnaroundTime();

    platform::Label* Vendor = nullptr;
    platform::CodeList* VendorList = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::CodeList* FrequencyList = nullptr;
    platform::Label* Label2 = nullptr;
    platform::CodeList* CommandList = nullptr;
    platform::Label* Label3 = nullptr;
    platform::CodeList* DurationList = nullptr;
    QGroupBox* Frame2 = nullptr;
    platform::Label* Label4 = nullptr;
    platform::CodeList* XDurationList = nullptr;
    platform::Label* Label5 = nullptr;
    platform::ValidatedText* TurnTimeList = nullptr;
    platform::Label* Stat = nullptr;
    platform::Label* Status = nullptr;
    platform::Label* Xpnd = nullptr;
    platform::RichText* Text1 = nullptr;
    QPushButton* SendButton = nullptr;
    QPushButton* XpndrButton = nullptr;
    QPushButton* AutoXButton = nullptr;
    QPushButton* DoneButton = nullptr;

    void VendorList_Click();
    void DurationList_Click();
    void XDurationList_Click();
    // True (the Cancel flag) keeps the focus in the box.
    bool TurnTimeList_Validate();
    void DoneButton_Click();
    void SendButton_Click();
    void XpndrButton_Click();
    void AutoXButton_Click();

    void FillCommandLists(const std::string& vendor);
    void DisableControls();
    void EnableControls();
    void SendTranspondPing(const std::string& frequency);
    void ReportTranspondReplies(const std::string& reply);
    void AppendToLog(const std::string& text);

    // Set afresh by every load.
    std::string mSavedStatus;
    // What the modem does, which the waits go by; a value its list lacks shows as the list's default.
    int16_t mToneDuration = 0;  // seconds (S51)
    int16_t mRangeGate = 0;     // half-seconds (S7)
    float mTurnaround = 0;      // milliseconds (S40 holds tenths)
    bool mAutoTranspond = false;
    bool mSuppressToneMsg = false;

  protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void showEvent(QShowEvent* event) override;

  private:
    std::optional<int16_t> GetRangeGate();
    void setControlsEnabled(bool enabled);
    void setStatus(const std::string& text, QRgb colour);
    std::string selectedFrequency() const;
};

// The tone command line, sent without waiting.
void SendToneCommand(int16_t vendorCode, const std::string& frequency, const std::string& command);

FrmFSKCmd& frmFSKCmd();
bool frmFSKCmdLoaded();

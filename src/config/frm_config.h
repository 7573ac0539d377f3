#pragma once
// The register dialog: views and changes the registers of the local modem, of the remote unit, or of a
// modem being prepared for deployment, as the register model lays them out. Its mode is gConfigTarget
// when it loads. While another operation keeps the modem, its buttons that talk to the modem are off and a
// line says why.
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "link/modem_buttons.h"
#include "platform/controls.h"
#include "platform/form.h"

class FrmConfig : public platform::Form {
    Q_OBJECT
  public:
    FrmConfig();

    QGroupBox* Frame1 = nullptr;
    std::map<int, platform::Label*> Label1;  // register captions, by register number
    platform::Label* Label2 = nullptr;       // the firmware version's caption
    platform::Label* lblS0 = nullptr;
    platform::Label* lblS9 = nullptr;
    platform::Label *lblS1 = nullptr, *lblS2 = nullptr, *lblS6 = nullptr, *lblS7 = nullptr, *lblS8 = nullptr,
                    *lblS10 = nullptr, *lblS14 = nullptr, *lblS17 = nullptr, *lblS18 = nullptr;
    platform::UpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr,
                     *UpDown5 = nullptr, *UpDown6 = nullptr, *UpDown7 = nullptr, *UpDown11 = nullptr,
                     *UpDown13 = nullptr;
    platform::ComboBox *cboS4 = nullptr, *cboS12 = nullptr, *cboS13 = nullptr, *cbos15 = nullptr;
    platform::Label* lblModemBusy = nullptr;
    QPushButton *cmdSet = nullptr, *cmdCancel = nullptr, *cmdSerial = nullptr, *cmdAdvanced = nullptr,
                *cmdReset = nullptr;

    void cmdSet_Click();
    void cmdReset_Click();
    void cmdCancel_Click();
    void cmdSerial_Click();
    void cmdAdvanced_Click();
    // The change handler of the up-down that edits register `reg`: its value box, and for the idle time
    // the warning about never entering low power.
    void UpDown_Change(int reg);

  protected:
    void Form_Load() override;
    bool Form_QueryUnload(int reason) override;
    bool Form_Unload() override;
    void reject() override;

  private:
    struct Editor {
        platform::UpDown* upDown = nullptr;
        platform::Label* label = nullptr;
        platform::ComboBox* list = nullptr;
        bool chosen = false;  // the user moved it since the dialog loaded
    };

    void BuildEditors();
    void AddReadOnlyRow(QGridLayout& grid, int row, int reg, platform::Label& caption);
    void AddEditorRow(QGridLayout& grid, int row, int reg, platform::Label& caption);
    void FillLists(bool receiverHasCoprocessor);
    void LoadEditor(int reg, int stored);
    int Position(int reg) const;
    void ReadControls();
    void DisableControls();
    bool LocalSet(const std::vector<int16_t>& changed);
    bool RemoteSet(const std::vector<int16_t>& changed);
    void MirrorSettings(int side, const std::vector<int16_t>& changed);
    void FinishSet();
    void setRegisters();
    void resetToFactory();

    ModemButtons mModemButtons{*this};
    std::map<int, Editor> mEditors;
    int16_t mMode = 0;
    bool mIdsChanged = false;
    bool mWarnInfinite = false;
    bool mLoading = false;
    // The local modem fell silent: "Lost Local Communication" ends the run, and nothing more goes to it.
    bool mModemLost = false;
    // What a local Set takes into the run's state once it commits.
    std::string mNewSavedS13;
};

FrmConfig& frmConfig();
bool frmConfigLoaded();

// Reads the registers of `target` (local, remote or predeployment) and opens the dialog on them; a
// read that cannot open it returns the link as a closing dialog does.
void OpenRegisterDialog(int16_t target);
// PC Communications: the local modem's registers read, then the serial configuration that changes the
// modem and the PC's port together.
void OpenSerialConfiguration();

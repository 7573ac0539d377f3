#pragma once
// "Battery Capacity Calculation": the capacity a deployment needs, or how long a pack lasts. It talks to
// no modem; its inputs live in the settings file between runs.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "planner/battery_calc.h"
#include "platform/controls.h"
#include "platform/form.h"

class FrmBattCalc : public platform::Form {
    Q_OBJECT
  public:
    FrmBattCalc();

    std::array<QRadioButton*, 2> optCalc{};  // capacity, deployment length
    QPushButton* cmdCalc = nullptr;
    QGroupBox* Frame1 = nullptr;  // every input

    platform::Label* Label5 = nullptr;
    QLineEdit* txtDays = nullptr;
    platform::Label* Label3 = nullptr;

    platform::Label* Label4 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> optBasis{};  // one large file, periodic data

    std::array<platform::Label*, 3> Label2{};  // upload, message, interval
    QLineEdit* txtUpload = nullptr;
    QLineEdit* txtMessage = nullptr;
    QLineEdit* txtInterval = nullptr;
    platform::Label* Label6 = nullptr;

    std::map<int, platform::Label*> Label1;  // 0: bit rate, 4: power level
    QComboBox* cboBaud = nullptr;
    platform::UpDown* UpDown2 = nullptr;  // transmit power level
    platform::Label* lblS6 = nullptr;

    platform::Label* Label8 = nullptr;
    QSlider* Slider1 = nullptr;  // water temperature
    platform::Label* lblTemp = nullptr;
    platform::Label* Label9 = nullptr;

    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 4> optModel{};  // 18, 28, 28 A-h, custom
    QLineEdit* txtAmpHours = nullptr;

    platform::Label* Label7 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> optChem{};  // alkaline, lithium

    void optBasis_Click(int index);
    void optCalc_Click(int index);
    void optChem_Click(int index);
    void Slider1_Change();
    void UpDown2_Change();
    void cmdCalc_Click();

  protected:
    void Form_Load() override;
    bool Form_Unload() override;

  private:
    void SetDefaults();
    // The first input that keeps Calculate from running: the text to show.
    std::optional<std::string> InputProblem() const;
    // The inputs of the chosen calculation; nothing when they cannot be taken (no bit rate, a capacity
    // beyond single precision).
    std::optional<PlannerInputs> Inputs();
    std::optional<float> PackCapacity() const;
    std::optional<PlannerReport> Calculate();
};

FrmBattCalc& frmBattCalc();
bool frmBattCalcLoaded();

// Selects (true) or clears (false) an option as a user's click or code would: selecting runs its handler
// and clears the others of its group; clearing leaves none selected.
void SetOption(QRadioButton& option, bool selected);

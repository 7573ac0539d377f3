#pragma once
// "Noise Test": the scrolling graph of the ambient acoustic level the local modem hears, its legend, and
// "Halt Test". The test itself runs in RunNoiseTest; this window only shows it and asks it to stop.
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"

class FrmNoise : public platform::Form {
    Q_OBJECT
  public:
    FrmNoise();

    platform::Label* Label1 = nullptr;  // "Noise Level"
    platform::PictureBox* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;               // the legend
    std::array<platform::Label*, 4> Label2{};  // "Very Noisy", "Noisy", "Normal", "No Signal"
    QPushButton* cmdStop = nullptr;

    void cmdStop_Click();

  protected:
    bool Form_Unload() override;
};

FrmNoise& frmNoise();
bool frmNoiseLoaded();
// Unloads the window when it is loaded (touching it would load it first).
void UnloadFrmNoise();

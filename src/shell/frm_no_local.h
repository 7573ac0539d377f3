#pragma once
// "Lost Local Communication": the local modem gave no reply at all. Every way out ends the program.
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "platform/controls.h"
#include "platform/form.h"

class FrmNoLocal : public platform::Form {
    Q_OBJECT
  public:
    FrmNoLocal();

    QGroupBox* Frame1 = nullptr;
    std::array<platform::Label*, 2> Label1{};
    QPushButton* cmdExit = nullptr;

    [[noreturn]] void cmdExit_Click();

  protected:
    void Form_Load() override;
    // The Close box, or the window unloaded by code: the user is told, then the program ends.
    bool Form_Unload() override;
};

FrmNoLocal& frmNoLocal();
bool frmNoLocalLoaded();

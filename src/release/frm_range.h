#pragma once
// The automatic ranger window. For now it only holds the log that the range measurement writes into
// while automatic ranging runs; its buttons and ranging loop come with the window itself.
#include "platform/controls.h"
#include "platform/form.h"

class FrmRange : public platform::Form {
    Q_OBJECT
  public:
    FrmRange();

    platform::RichText* txtTerminal = nullptr;
};

FrmRange& frmRange();
bool frmRangeLoaded();

#pragma once
// The wait window: a line of text while the remote unit works (clearing its buffer). It takes no input and
// cannot be closed by the user: the operation that shows it unloads it.
#include "platform/controls.h"
#include "platform/form.h"

class FrmWaiting : public platform::Form {
    Q_OBJECT
  public:
    FrmWaiting();

    platform::Label* Label1 = nullptr;
};

FrmWaiting& frmWaiting();
bool frmWaitingLoaded();

#pragma once
#include "platform/form.h"

// Placeholder window; replaced by its own issue.
class FrmComm : public platform::Form {
    Q_OBJECT
public:
    FrmComm();
};

FrmComm& frmComm();
bool frmCommLoaded();

#pragma once
#include "platform/form.h"

// Placeholder window; replaced by its own issue.
class FrmIDSelect : public platform::Form {
    Q_OBJECT
public:
    FrmIDSelect();
};

FrmIDSelect& frmIDSelect();
bool frmIDSelectLoaded();

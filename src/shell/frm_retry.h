#pragma once
#include "platform/form.h"

// Placeholder window; replaced by its own issue.
class FrmRetry : public platform::Form {
    Q_OBJECT
public:
    FrmRetry();
};

FrmRetry& frmRetry();
bool frmRetryLoaded();

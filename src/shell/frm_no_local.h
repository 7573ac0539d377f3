#pragma once
#include "platform/form.h"

// Placeholder window; replaced by its own issue.
class FrmNoLocal : public platform::Form {
    Q_OBJECT
public:
    FrmNoLocal();
};

FrmNoLocal& frmNoLocal();
bool frmNoLocalLoaded();

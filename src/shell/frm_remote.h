#pragma once
#include "platform/form.h"

// Placeholder window; replaced by its own issue.
class FrmRemote : public platform::Form {
    Q_OBJECT
public:
    FrmRemote();
};

FrmRemote& frmRemote();
bool frmRemoteLoaded();

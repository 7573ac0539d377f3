#pragma once
#include "platform/form.h"

// Placeholder window; replaced by its own issue.
class FrmNoRemote : public platform::Form {
    Q_OBJECT
public:
    FrmNoRemote();
};

FrmNoRemote& frmNoRemote();
bool frmNoRemoteLoaded();

// Placeholder window; replaced by its own issue.
#include "shell/frm_no_remote.h"

namespace {
platform::FormSlot<FrmNoRemote> gSlot;
}

FrmNoRemote::FrmNoRemote() : platform::Form("frmNoRemote") {}

FrmNoRemote& frmNoRemote() { return gSlot.get(); }
bool frmNoRemoteLoaded() { return gSlot.loaded(); }

// Placeholder window; replaced by its own issue.
#include "shell/frm_remote.h"

namespace {
platform::FormSlot<FrmRemote> gSlot;
}

FrmRemote::FrmRemote() : platform::Form("frmRemote") {}

FrmRemote& frmRemote() { return gSlot.get(); }
bool frmRemoteLoaded() { return gSlot.loaded(); }

// Placeholder window; replaced by its own issue.
#include "config/frm_comm.h"

namespace {
platform::FormSlot<FrmComm> gSlot;
}

FrmComm::FrmComm() : platform::Form("frmComm") {}

FrmComm& frmComm() { return gSlot.get(); }
bool frmCommLoaded() { return gSlot.loaded(); }

// Placeholder window; replaced by its own issue.
#include "shell/frm_id_select.h"

namespace {
platform::FormSlot<FrmIDSelect> gSlot;
}

FrmIDSelect::FrmIDSelect() : platform::Form("frmIDSelect") {}

FrmIDSelect& frmIDSelect() { return gSlot.get(); }
bool frmIDSelectLoaded() { return gSlot.loaded(); }

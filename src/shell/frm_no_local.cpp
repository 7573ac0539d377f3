// Placeholder window; replaced by its own issue.
#include "shell/frm_no_local.h"

namespace {
platform::FormSlot<FrmNoLocal> gSlot;
}

FrmNoLocal::FrmNoLocal() : platform::Form("frmNoLocal") {}

FrmNoLocal& frmNoLocal() { return gSlot.get(); }
bool frmNoLocalLoaded() { return gSlot.loaded(); }

// Placeholder window; replaced by its own issue.
#include "shell/frm_retry.h"

namespace {
platform::FormSlot<FrmRetry> gSlot;
}

FrmRetry::FrmRetry() : platform::Form("frmRetry") {}

FrmRetry& frmRetry() { return gSlot.get(); }
bool frmRetryLoaded() { return gSlot.loaded(); }

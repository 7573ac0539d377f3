#include "release/frm_range.h"

#include <QVBoxLayout>

namespace {
platform::FormSlot<FrmRange> gSlot;
}

FrmRange::FrmRange() : platform::Form("frmRange") {
    auto* layout = new QVBoxLayout(this);
    txtTerminal = new platform::RichText(this);
    layout->addWidget(txtTerminal);
}

FrmRange& frmRange() {
    return gSlot.get();
}
bool frmRangeLoaded() {
    return gSlot.loaded();
}

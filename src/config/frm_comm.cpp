#include "config/frm_comm.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
platform::FormSlot<FrmComm> gSlot;
}

FrmComm::FrmComm() : platform::Form("frmComm") {
    setWindowTitle("PC Communications");
    auto* layout = new QVBoxLayout(this);
    auto* cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void FrmComm::cmdOK_Click() {
    Unload(platform::vbFormCode);
}

FrmComm& frmComm() {
    return gSlot.get();
}
bool frmCommLoaded() {
    return gSlot.loaded();
}

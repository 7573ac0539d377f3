#include "config/frm_comm.h"

#include "config/config_window.h"
#include "config/serial_word.h"
#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/attempt_loop.h"
#include "platform/qt_serial_control.h"
#include "platform/settings_store.h"

namespace {
platform::FormSlot<FrmComm> gSlot;
// A port that fails again shows this window again once the failed opening has returned, not inside it.
platform::AttemptLoop gReopens;

QString deviceOf(int port) {
    return QString::fromStdString(platform::QtSerialControl::devicePath(port));
}
}  // namespace

std::string StoredCommPortText(int16_t port) {
    return vb::Str(port);
}

FrmComm::FrmComm() : platform::Form("frmComm") {
    using namespace config_window;
    QBoxLayout& top = StartWindow(*this, "PC Communications");
    optComm = AddOptions(top, "CommPort", NumberedCaptions("Comm ", kCommOptions),
                         [this](int index) { optComm_Click(index); });
    // Serial devices are not named COMn here: each number says which device it opens.
    for (int i = 0; i < kCommOptions; ++i) optComm->option(i)->setToolTip(deviceOf(i + 1));
    lblDevice = new QLabel(this);
    lblDevice->setObjectName("lblDevice");
    top.addWidget(lblDevice);
    optBaud = AddBaudOptions(top, [this](int index) { mBaud = static_cast<int16_t>(index + 1); });
    cmdSet = AddSetButton(top, "SET", true, [this] { cmdSet_Click(); });
    FixSize(*this, top);
}

void FrmComm::optComm_Click(int index) {
    mComm = static_cast<int16_t>(index + 1);
    lblDevice->setText(deviceOf(mComm));
}

// A stored choice outside the options shows as the nearest one, so SET never stores a port 0.
void FrmComm::Form_Load() {
    optBaud->select(NearestOption(gPCBaudIndex - 1, kBaudOptions));
    optComm->select(NearestOption(gCommPort - 1, kCommOptions));
}

void FrmComm::cmdSet_Click() {
    gCommPort = mComm;
    platform::SaveSetting("KestrovinPC", "Comms", "CommPort", StoredCommPortText(mComm));
    gPCBaudIndex = mBaud;
    Unload();
    ReopenCommPort();
}

void ReopenCommPort() {
    gReopens.run([] { OpenCommPort(); });
}

FrmComm& frmComm() {
    return gSlot.get();
}
bool frmCommLoaded() {
    return gSlot.loaded();
}

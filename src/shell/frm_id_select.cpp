#include "shell/frm_id_select.h"

#include <QBoxLayout>
#include <QRegularExpressionValidator>

#include "link/shared_state.h"
#include "platform/controls.h"
#include "platform/mouse_pointer.h"
#include "shell/dialog_helpers.h"
#include "shell/frm_main.h"
#include "shell/shutdown.h"

namespace {
platform::FormSlot<FrmIDSelect> gSlot;
}

FrmIDSelect::FrmIDSelect() : platform::Form("frmIDSelect") {
    using namespace dialog_helpers;
    const auto [top, idFrame] = StartWindow(*this, "Modem / Release Selection", "Modem Remote ID", &Frame1);
    Label1 = AddLabel(*idFrame,
                      "To establish communication with a remote modem, enter the ID of the Remote "
                      "Modem/Vexlo product you wish to communicate with and click OK.");
    QBoxLayout& idRow = AddRow(*idFrame);
    lblID = AddLabel(idRow, "ID:");
    txtID = new QLineEdit;
    txtID->setAlignment(Qt::AlignCenter);
    txtID->setMaxLength(2);
    // The ID goes into command lines and into the modem's stored S14: only 0 to 99 may be typed.
    txtID->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), txtID));
    idRow.addWidget(txtID);
    cmdOK = AddButton(idRow, "OK", [this] { cmdOK_Click(); });
    cmdOK->setDefault(true);

    QBoxLayout& releaseFrame = AddFrame(*top, "Release Commands", &Frame2);
    const QString releaseCaption = "Send Release Commands";
    Label2 = AddLabel(releaseFrame,
                      "To send FSK command tones to a Release mechanism without establishing modem "
                      "communication, click \"" +
                          releaseCaption + "\"");
    cmdRelease = AddButton(releaseFrame, releaseCaption, [this] { cmdRelease_Click(); });
}

void FrmIDSelect::Form_Load() {
    setWindowFlag(Qt::WindowTitleHint);
    DisableCloseButton(*this, true);
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmIDSelect::cmdOK_Click() {
    // The text may also have been preset by code, past the validator: anything but digits gives 0.
    // The entered ID is applied by the remote contact, which writes it into the local modem first when it
    // differs from the one the modem holds: on-line data goes to the unit the modem holds, and it must be
    // the unit the program talks to.
    gNewRemoteId = dialog_helpers::LeadingWholeNumber(platform::toBytes(txtID->text())).value_or(0);
    platform::setMousePointer(platform::Pointer::Hourglass);
    Unload();
}

void FrmIDSelect::cmdRelease_Click() {
    Unload();
    FrmMain& main = frmMain();
    main.RlsOnly = true;
    main.mnuDiagFSKCmd_Click();
    main.Unload(platform::vbFormCode);
}

FrmIDSelect& frmIDSelect() {
    return gSlot.get();
}
bool frmIDSelectLoaded() {
    return gSlot.loaded();
}

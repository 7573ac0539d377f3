/*
 * Builds the window shown when the remote modem gave no response: two checks to make and an OK
 * button that only unloads the window. frmNoRemote() returns the instance kept in this file's form
 * slot, and frmNoRemoteLoaded() tells whether that instance is loaded.
 */
#include "shell/frm_no_remote.h"

#include <QBoxLayout>

#include "platform/mouse_pointer.h"
#include "shell/dialog_helpers.h"

namespace {
platform::FormSlot<FrmNoRemote> gSlot;
}

FrmNoRemote::FrmNoRemote() : platform::Form("frmNoRemote") {
    using namespace dialog_helpers;
    const auto [top, frame] =
        StartWindow(*this, "No Response Remote Modem", "Warning ! - No Response From Remote Modem", &Frame1);
    Label2 = AddLabel(*frame, "(1) Verify that Remote Modem ID is Correct");
    Label1 = AddLabel(*frame, "(2) Increase Local Power");
    cmdOK = AddButton(*top, "OK", [this] { cmdOK_Click(); });
    FixSize(*top);
}

void FrmNoRemote::Form_Load() {
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmNoRemote::cmdOK_Click() {
    Unload();
}

FrmNoRemote& frmNoRemote() {
    return gSlot.get();
}
bool frmNoRemoteLoaded() {
    return gSlot.loaded();
}

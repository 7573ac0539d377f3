/*
 * Builds the window shown when the local modem gave no reply: two checks to make and an Exit
 * button. Both Exit and the window's unload call platform::EndProgram; the unload shows a message
 * box first. frmNoLocal() returns the instance kept in this file's form slot.
 */
#include "shell/frm_no_local.h"

#include <QBoxLayout>

#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "platform/program_end.h"
#include "shell/dialog_helpers.h"

namespace {
platform::FormSlot<FrmNoLocal> gSlot;
}

FrmNoLocal::FrmNoLocal() : platform::Form("frmNoLocal") {
    using namespace dialog_helpers;
    const auto [top, frame] =
        StartWindow(*this, "Lost Local Communication", "Warning - No Response From Local Modem", &Frame1);
    Label1[0] = AddLabel(*frame, "(1) Check that modem is powered up");
    Label1[1] = AddLabel(*frame, "(2) Check connection between PC and modem");
    cmdExit = AddButton(*top, "Exit ", [this] { cmdExit_Click(); });
    FixSize(*top);
}

void FrmNoLocal::Form_Load() {
    // The default arrow replaces whatever pointer was set before this window appeared.
    platform::setMousePointer(platform::Pointer::Default);
}

void FrmNoLocal::cmdExit_Click() {
    platform::EndProgram();
}

bool FrmNoLocal::Form_Unload() {
    platform::MsgBox("Program Will Exit Now!!", platform::vbExclamation);
    platform::EndProgram();
}

FrmNoLocal& frmNoLocal() {
    return gSlot.get();
}
bool frmNoLocalLoaded() {
    return gSlot.loaded();
}

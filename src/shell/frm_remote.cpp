/*
 * Runs the window shown when no remote modem was detected, where the user picks a remote ID
 * (0..99) and a local power level, then retries, searches or ignores. RETRY and SEARCH set
 * mProceed, unload the window and pass DetectRemoteModem or SearchRemoteId to one shared attempt
 * loop. RETRY first stores the chosen values in gNewRemoteId and gNewPower. Any other unload, by
 * IGNORE or the Close box, asks the user, switches the main window to local-only mode and keeps
 * this window open on Cancel.
 */
#include "shell/frm_remote.h"

#include <QAction>
#include <QBoxLayout>
#include <string>
#include <utility>

#include "link/main_view.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "shell/dialog_helpers.h"
#include "shell/frm_main.h"
#include "shell/remote_contact.h"

namespace {

platform::FormSlot<FrmRemote> gSlot;
dialog_helpers::AttemptLoop gAttempts;

constexpr const char* kLocalOnlyWarning =
    "Warning ! - No Remote ID selected\r\n"
    "Only Predeployment and Local Configuration are available\r\n"
    "You must select a Remote ID for all other functions ";

// A value box with its up-down beside it, under a heading.
platform::Label* AddValueBox(QBoxLayout& layout, const QString& heading, platform::Label** headingLabel,
                             platform::UpDown* upDown) {
    // The heading label is handed back through headingLabel and the bordered value label is the
    // result; the value label and the up-down share one row under the heading.
    auto* column = new QVBoxLayout;
    layout.addLayout(column);
    *headingLabel = dialog_helpers::AddLabel(*column, heading);
    QBoxLayout& row = dialog_helpers::AddRow(*column);
    platform::Label* value = dialog_helpers::AddLabel(row, {});
    value->setBordered(true);
    row.addWidget(upDown);
    return value;
}

// No remote unit: only the local modem's own functions stay usable, and the remote-ID setting, whose
// SET contacts a unit again.
void EnterLocalOnlyMode() {
    FrmMain& m = frmMain();
    ShowMenuState(MenuMode::LocalOnly);
    ShowLinkState("LOCAL COMMAND");
    gOnLine = true;
    gLocalOnly = true;
    gRemoteFound = false;
    m.txtInput->setEnabled(false);
}

}  // namespace

FrmRemote::FrmRemote() : platform::Form("frmRemote") {
    using namespace dialog_helpers;
    const auto [top, frame] =
        StartWindow(*this, "Remote Modem ", "Warning ! - No Remote Modem Detected", &Frame1);
    Label2[0] = AddLabel(*frame, "Verify that Remote Modem ID is Correct");
    Label2[1] = AddLabel(*frame, "and / or Adjust Local Power and Retry");
    QBoxLayout& values = AddRow(*frame);
    UpDown1 = new platform::UpDown(0, 99, 0);
    lblRemote = AddValueBox(values, "Remote ID", &Label3[0], UpDown1);
    // The power up-down holds the level minus one, so 0..7 stands for levels 1..8. For example, a
    // gPowerLevel[1] of 3 shows as 2 and is sent back as 3.
    UpDown2 = new platform::UpDown(0, 7, 1);
    lblPower = AddValueBox(values, "Local Power", &Label3[1], UpDown2);
    Label1 = AddLabel(*frame, {});
    UpDown1->onChange = [this] { UpDown1_Change(); };
    UpDown2->onChange = [this] { UpDown2_Change(); };

    QBoxLayout& buttons = AddRow(*top);
    cmdSet = AddButton(buttons, "RETRY", [this] { cmdSet_Click(); });
    cmdSearch = AddButton(buttons, "SEARCH", [this] { cmdSearch_Click(); });
    cmdOK = AddButton(buttons, "IGNORE", [this] { cmdOK_Click(); });
    FixSize(*top);
}

void FrmRemote::Form_Load() {
    platform::setMousePointer(platform::Pointer::Default);
    UpDown1->setValue(gRemoteId);
    UpDown2->setValue(gPowerLevel[1] - 1);
    // The up-downs may already hold these values, so their change handlers need not have run.
    UpDown1_Change();
    UpDown2_Change();
    // Both captions start black after the handlers above turned them blue, so blue marks a value
    // changed since the window loaded.
    lblRemote->setForeColor(platform::kBlack);
    lblPower->setForeColor(platform::kBlack);
    // Cleared on each load, so any unload other than RETRY or SEARCH asks the local-only question.
    mProceed = false;
}

void FrmRemote::UpDown1_Change() {
    // The "000" format pads the ID to three digits, so 7 shows as 007.
    lblRemote->setCaption(vb::Format(UpDown1->value(), "000"));
    lblRemote->setForeColor(platform::kBlue);
}

void FrmRemote::UpDown2_Change() {
    const int v = UpDown2->value();
    lblPower->setCaption(PowerLevelText(v + 1));  // the up-down counts levels from 0
    lblPower->setForeColor(platform::kBlue);
}

void FrmRemote::cmdSet_Click() {
    platform::setMousePointer(platform::Pointer::Hourglass);
    lblRemote->setForeColor(platform::kBlack);
    lblPower->setForeColor(platform::kBlack);
    gNewRemoteId = static_cast<int16_t>(UpDown1->value());
    gNewPower = static_cast<int16_t>(UpDown2->value() + 1);
    mProceed = true;
    // Form_Unload returns at once because mProceed is set, so the attempt runs with this window
    // closed and no question is asked.
    Unload();
    gAttempts.run(DetectRemoteModem);
}

void FrmRemote::cmdSearch_Click() {
    mProceed = true;
    Unload();
    gAttempts.run(SearchRemoteId);
}

void FrmRemote::cmdOK_Click() {
    Unload();
}

bool FrmRemote::Form_Unload() {
    if (mProceed) return false;
    const int answer =
        platform::MsgBox(kLocalOnlyWarning, platform::vbExclamation | platform::vbOKCancel, "Kestrovin PC");
    // The switch is made on either answer: behind a window kept open, the main window is local-only
    // already.
    EnterLocalOnlyMode();
    // True cancels the unload, so Cancel keeps the window open for another RETRY or SEARCH.
    return answer == platform::vbCancel;
}

FrmRemote& frmRemote() {
    return gSlot.get();
}
bool frmRemoteLoaded() {
    return gSlot.loaded();
}

#include "shell/remote_contact.h"

#include <QAction>
#include <optional>
#include <string>
#include <string_view>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/register_image.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "operations/remote_status.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "shell/dialog_helpers.h"
#include "shell/frm_main.h"

namespace {

constexpr std::string_view kTypeTag = "SREG0044:";
constexpr int kTypeFieldLength = 5;
constexpr int kOwnIdRegister = 18;
constexpr int kMaxRemoteId = 99;

enum RemoteType : int16_t { kPlainModem = 0, kRelease = 1, kBurnWireRelease = 2 };

// The type and status queries' reply time beyond the remote time-out.
constexpr float kTypeMarginSeconds = 5.0f;
constexpr float kStatusMarginSeconds = 5.0f;

// A new remote ID or local power chosen since the last contact goes into the local modem first.
bool WritePendingLinkSettings() {
    if (gNewPower == gPowerLevel[1] && gNewRemoteId == gRemoteId) return true;
    if (!AskLocalModem("ATS14=" + vb::Dec(gNewRemoteId), 1.0f, 8)) return false;
    if (!AskLocalModem("ATS6=" + vb::Dec(gNewPower), 2.0f, 6)) return false;
    if (!AskLocalModem("AT&W", 2.0f, 21)) return false;
    gRemoteId = gNewRemoteId;
    gPowerLevel[1] = gNewPower;
    // The power SET compares against the level the modem holds: it holds the new one now.
    gLocalPower = gNewPower;
    FrmMain& m = frmMain();
    m.UpDown1->setValue(gRemoteId);
    m.UpDown3[0]->setValue(gPowerLevel[1]);
    m.lblPower[0]->setForeColor(platform::kBlack);
    return true;
}

std::optional<int16_t> TypeFromReply(const std::string& reply) {
    const long tag = vb::InStr(reply, kTypeTag);
    if (tag == 0) return std::nullopt;
    return dialog_helpers::LeadingWholeNumber(
        vb::Mid(reply, tag + static_cast<long>(kTypeTag.size()), kTypeFieldLength));
}

void ApplyRemoteType(std::optional<int16_t> type) {
    const bool known = type && (*type == kPlainModem || *type == kRelease || *type == kBurnWireRelease);
    if (!known) platform::MsgBox("Unable to determine modem type", platform::vbExclamation, "Error");
    gRemoteIsRelease = known && *type == kRelease;
    gRemoteIsBurnRelease = known && *type == kBurnWireRelease;
    const bool releaseCommands = gRemoteIsRelease || gRemoteIsBurnRelease;
    ShowReleaseCommands(releaseCommands);
    gRemoteLowBatt = known && *type == kPlainModem ? 16.0f : 17.5f;
}

}  // namespace

void DetectRemoteModem() {
    gRemoteTimeout = RemoteTimeoutFromS7(vb::CInt(vb::Val(gRegText[7].str())));
    DisableMainMenus();
    frmMain().StatusBar1->setPanel(2, "WAITING FOR RESPONSE");
    if (!WritePendingLinkSettings()) return;

    const std::optional<std::string> typeReply =
        AskRemoteUnit(RemoteCommand(gRemoteId, ":ER44"), gRemoteTimeout + kTypeMarginSeconds, 125);
    if (!typeReply) return;
    ApplyRemoteType(TypeFromReply(*typeReply));

    std::optional<std::string> status =
        AskRemoteUnit(RemoteCommand(gRemoteId, ",EQ"), gRemoteTimeout + kStatusMarginSeconds, 200);
    if (!status) return;
    if (!ParseRemoteStatus(*status, gRemoteTimeout)) return;

    gRemoteFound = true;
    ShowMenuState(MenuMode::RemoteFound);
    gRemoteRegsValid = true;
    gLocalOnly = false;
    frmMain().lblRemoteID->setForeColor(platform::kBlack);
    GoOnline();
}

void SearchRemoteId() {
    const std::optional<std::string> dump = AskRemoteUnit("AT$S255", gRemoteTimeout, 200);
    if (!dump) return;
    // The unit's own ID must come from its own dump: a register missing from it would otherwise keep the
    // text of the modem dumped before. The cleared text holds no number.
    gRegText[kOwnIdRegister] = CodeText();
    ParseSRegisterDump(*dump);
    const std::optional<int16_t> id = dialog_helpers::LeadingWholeNumber(gRegText[kOwnIdRegister].str());
    if (!id || *id > kMaxRemoteId) {
        // An ID that cannot be trusted would go into the local modem's stored S14: no unit answered.
        ShowNoRemote();
        return;
    }
    gNewRemoteId = *id;
    DetectRemoteModem();
}

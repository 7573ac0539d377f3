/*
 * Lets the user pick the local modem's acoustic band and, on SET, sends the band's S24 code and
 * stores it in the modem. The option index is the band number, because the list is the
 * Non-Standard entry followed by kFrequencyBands in table order (bands 1 to 5). The exchange runs
 * through mModemButtons, which Form_Load starts following and Form_Unload stops.
 */
#include "config/frm_adv_config.h"

#include "config/config_session.h"
#include "config/config_window.h"
#include "config/frequency_band.h"
#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"

namespace {
platform::FormSlot<FrmAdvConfig> gSlot;

std::vector<QString> bandCaptions() {
    std::vector<QString> captions{kNonStandardCaption};
    for (const FrequencyBand& b : kFrequencyBands) captions.emplace_back(b.caption);
    return captions;
}
}  // namespace

FrmAdvConfig::FrmAdvConfig() : platform::Form("frmAdvConfig") {
    using namespace config_window;
    QBoxLayout& top = StartWindow(*this, "Advanced Modem Settings");
    optFreq = AddOptions(top, "Frequency Band", bandCaptions(),
                         [this](int index) { mBand = static_cast<int16_t>(index); });
    // Non-Standard cannot be picked by the user, yet Form_Load still selects it when gFreqBand is
    // no table band.
    optFreq->option(0)->setEnabled(false);
    lblModemBusy = mModemButtons.reasonLine();
    top.addWidget(lblModemBusy);
    cmdSet = AddSetButton(mModemButtons.addBox(top), "SET", false, [this] { cmdSet_Click(); });
    FixSize(*this, top);
}

void FrmAdvConfig::Form_Load() {
    optFreq->select(BandByNumber(gFreqBand) ? gFreqBand : 0);
    mModemButtons.follow();
}

bool FrmAdvConfig::Form_Unload() {
    mModemButtons.stopFollowing();
    return false;
}

void FrmAdvConfig::cmdSet_Click() {
    mModemButtons.talk([this] {
        // An unchanged band sends nothing; a modem that fell silent keeps the window open.
        if (mBand != gFreqBand && !sendBand()) return;
        if (isLoaded()) Unload();
    });
}

// False when the local modem fell silent (its window has been shown).
bool FrmAdvConfig::sendBand() {
    const auto band = BandByNumber(mBand);
    // Band 0 has no code: nothing is sent, and SET goes on to close the window.
    if (!band) return true;
    // Another window's exchange may have ended on line while this window stood open.
    EnterCommandMode();
    ShowFrequencyBand(band->panel);
    if (!AskLocalModem("ATS24*" + vb::Dec(band->code), 2.0f, 20)) return false;
    // Recorded once S24 is taken, before AT&W and ATES, so a later silence does not undo it; e.g.
    // band 2 was sent as "ATS24*100".
    gFreqBand = mBand;
    return AskLocalModem("AT&W", 2.0f, 21) && AskLocalModem("ATES", 4.0f, 50);
}

FrmAdvConfig& frmAdvConfig() {
    return gSlot.get();
}
bool frmAdvConfigLoaded() {
    return gSlot.loaded();
}

/*
 * Probes the local modem and its acoustic input. DetectLocalModem sends the escape up to four
 * times until a reply holds OK. It then reads S3, keeps its text in gSavedS3 with gS3Changed set,
 * and writes the value back without the echo bit. CheckInputSignal samples the noise, returns the
 * modem to ATT1 and judges the averaged level.
 */
#include "shell/local_detect.h"

#include <cmath>
#include <string>

#include "link/command_exchange.h"
#include "link/main_view.h"
#include "link/noise_field.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"

namespace {

bool HoldsOK(const std::string& reply) {
    return reply.find("OK") != std::string::npos;
}

// S3's bit 7 is the command echo; the rest of the register is kept.
constexpr int kEchoBit = 128;

// Noise level at which the modem hears nothing but its own input stage.
constexpr int kNoSignalLevel = 80;

}  // namespace

void DetectLocalModem() {
    gLocalModemFound = false;
    for (int attempt = 0; attempt < 4 && !gLocalModemFound; ++attempt) {
        SendCommand("+++AT");
        gLocalModemFound = HoldsOK(WaitForResponse(2.0f, 10));
    }
    if (!gLocalModemFound) return;

    gLocalModemFound = false;
    SendCommand("ATS3?");
    const std::string reply = WaitForResponse(2.0f, 12);
    // InStr is 1-based and gives 0 when no "1" is present; the three characters from the first "1"
    // are taken as the S3 value.
    const long first = vb::InStr(reply, "1");
    if (first == 0) return;
    const std::string s3 = vb::Mid(reply, first, 3);
    gSavedS3 = s3;
    gS3Changed = true;

    // For example, the S3 text "141" gives 141 - 128 = 13, which is sent as ATS3=13.
    const auto withoutEcho = static_cast<long long>(std::floor(vb::Val(s3))) - kEchoBit;
    SendCommand("ATS3=" + vb::Dec(withoutEcho));
    gLocalModemFound = HoldsOK(WaitForResponse(2.0f, 38));
}

void CheckInputSignal() {
    SendCommand("ATT2");
    const std::string noise = WaitAndReadPort(3.0f);
    SendCommand("ATT1");
    if (LocalModemLost(WaitForResponse(2.0f, 16))) return;

    const auto field = SplitNoiseField(noise);
    if (!field) return;
    // The readings before and after are averaged, so 70 and 76 give 73.
    const int32_t level = vb::CLng((static_cast<double>(field->before) + field->after) / 2.0);

    // Above 80 the warning is shown with the normal pointer, and the hourglass comes back
    // afterwards. Otherwise a level of 73 shows as 7 on the noise bar.
    if (level > kNoSignalLevel) {
        platform::setMousePointer(platform::Pointer::Default);
        platform::MsgBox(vb::Concat("No Input Signal Detected", vb::vbCrLf, "Check Transducer or Cable"),
                         platform::vbInformation, "Kestrovin PC");
        platform::setMousePointer(platform::Pointer::Hourglass);
    } else {
        ShowNoiseLevel(kNoSignalLevel - level);
    }
}

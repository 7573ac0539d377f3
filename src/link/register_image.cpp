#include "link/register_image.h"

#include <string>

#include "link/shared_state.h"
#include "link/vb_text.h"

namespace {
constexpr int kLastDumpedRegister = 20;  // higher registers are read one at a time
constexpr long kValueOffset = 4;         // "Snn=" stands before the value
constexpr long kValueLength = 3;
}  // namespace

RegistersFound ParseSRegisterDump(const std::string& dump) {
    RegistersFound found;
    // Registers come in increasing order, so each key is searched only from just after the last one found.
    long searchFrom = 1;
    for (int i = 0; i <= kLastDumpedRegister; ++i) {
        gRegValue[i] = 0;
        std::string key = "S";  // built in steps: GCC 12 at -O3 warns falsely on "S" + text + "="
        key += vb::Format(i, "00");
        key += '=';
        const long at = vb::InStr(dump, key, searchFrom);
        if (at == 0) continue;  // the register keeps its old text
        searchFrom = at + 1;
        gRegText[i] = vb::Mid(dump, at + kValueOffset, kValueLength);
        gRegValue[i] = vb::CInt(vb::Val(gRegText[i].str()));
        found.set(static_cast<std::size_t>(i));
    }
    return found;
}

int16_t RegisterValueFromReply(const std::string& reply) {
    return vb::CInt(vb::Val(vb::Mid(reply, vb::InStr(reply, "=") + 1)));
}

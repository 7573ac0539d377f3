#pragma once
// The S-register image (gRegText, gRegValue) filled from a register dump.
#include <string>

void ParseSRegisterDump(const std::string& dump);

#pragma once
// The S-register image (gRegText, gRegValue) filled from a register dump.
#include <bitset>
#include <cstdint>
#include <string>

// Which of the registers S0 to S20 a dump held (bit i for Si).
using RegistersFound = std::bitset<21>;

// Fills the image from the dump and says which registers it found; a register the dump lacks keeps its
// old text and reads 0.
RegistersFound ParseSRegisterDump(const std::string& dump);

// The value in a single register's reply ("S08=020"): the number after its "=", or at its start when it
// has none; 0 when there is no number.
int16_t RegisterValueFromReply(const std::string& reply);

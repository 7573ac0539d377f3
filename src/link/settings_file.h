#pragma once
// The settings file Kestrovin.CFG in the current folder.
#include <string>

inline constexpr const char* kConfigFileName = "Kestrovin.CFG";

void ReadConfigFile();
void WriteConfigFile();

#pragma once
// The planner's keys in the settings file, each bound to a control of the planner window. The file's
// name, its line form and its link keys belong to the settings file itself.
#include <string>
#include <vector>

class FrmBattCalc;

// Applies the planner keys found in `lines`; a key on several lines takes the last. A value its control
// cannot take (an option other than "True" or "False", a row, temperature or level out of range, a number
// too large to hold) is skipped, and reading goes on with the other keys.
void ReadPlannerSettings(FrmBattCalc& form, const std::vector<std::string>& lines);
// The planner's lines, in the file's order, to follow the link lines.
std::vector<std::string> PlannerConfigLines(const FrmBattCalc& form);

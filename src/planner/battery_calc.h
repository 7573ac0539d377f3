#pragma once
// The battery planner's four calculations: the capacity a deployment of given length needs, or how long
// a pack lasts, for one large file or for periodic messages. Every value they keep is single precision,
// which makes the derating factor exactly 1 at 21 degrees: a warm pack counts at its full capacity.
#include <cstdint>
#include <optional>
#include <string>

// What the calculations read from the planner window.
struct PlannerInputs {
    double uploadBytes = 0;      // the one large file
    double messageBytes = 0;     // each periodic message
    double intervalMinutes = 0;  // between messages
    double days = 0;             // deployment length (capacity calculations only)
    double bitRate = 0;          // acoustic, bit/s
    int temperature = 21;        // water, degrees Celsius
    bool alkaline = true;        // alkaline packs are derated for temperature; others are not
    float capacity = 0;          // the pack, ampere-hours
    float txCurrent = 0;         // while transmitting, amperes
    float standbyCurrent = 0;    // otherwise, amperes
};

// A message box: its text (lines split by CR alone), style and title.
struct PlannerReport {
    std::string text;
    int style;
    std::string title;
};

// Each gives the box to show; nothing when a figure does not fit single precision or, where one is
// rounded, a 32-bit whole number (the window then asks for sensible numbers).
std::optional<PlannerReport> CalcUploadConsumption(const PlannerInputs& in);
std::optional<PlannerReport> CalcMessageConsumption(const PlannerInputs& in);
std::optional<PlannerReport> CalcUploadLife(const PlannerInputs& in);
std::optional<PlannerReport> CalcMessageLife(const PlannerInputs& in);

// The required capacity R against the pack, derated when it is alkaline.
PlannerReport ReportCapacityRequired(float R, const PlannerInputs& in);
// The hours L a pack of `capacity` lasts, in whole days.
std::optional<PlannerReport> ReportDeploymentLength(float L, float capacity);

// `x` rounded (halves to even); nothing when it does not fit a 32-bit whole number.
std::optional<int32_t> WholeNumber(double x);
// `x` in single precision; nothing when it does not fit.
std::optional<float> SingleValue(double x);

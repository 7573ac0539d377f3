#include "planner/battery_calc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "link/vb_text.h"
#include "platform/dialogs.h"

namespace {

const char* const kResultTitle = "Battery Calculation";
const char* const kWarningTitle = "Kestrovin PC";

// 8 bits a byte, 3600 s an hour: bytes / bit rate / 450 are hours on air.
constexpr double kBitHours = 450;
// One large file goes in 4096-byte blocks of 40 bytes more each; a message in 256-byte blocks of 2 more.
constexpr int32_t kFileBlock = 4096;
constexpr double kFileBlockExtra = 40;
constexpr int32_t kMessageBlock = 256;
constexpr double kMessageBlockExtra = 2;
// Every message costs 1.2 s more on air.
constexpr double kMessageExtraHours = 1.2 / 3600;
constexpr double kMinutesPerHour = 60;
constexpr double kHoursPerDay = 24;

// The figures of one calculation, each kept in single precision or rounded to a 32-bit whole number. A
// figure that does not fit spoils the whole calculation, as an overflow would have stopped it.
class Figures {
  public:
    float single(double x) {
        const auto value = SingleValue(x);
        if (!value) fit_ = false;
        return value.value_or(0.0f);
    }
    int32_t whole(double x) {
        const auto n = WholeNumber(x);
        if (!n) fit_ = false;
        return n.value_or(0);
    }
    bool fit() const { return fit_; }

  private:
    bool fit_ = true;
};

// An alkaline pack loses capacity in cold water; kept in single precision, the factor is exactly 1 at
// 21 degrees, so a warm pack's capacity is taken unchanged.
float Derating(Figures& f, int temperature) {
    return f.single(0.75 + temperature * 0.011904761);
}

float UsableCapacity(Figures& f, const PlannerInputs& in) {
    return in.alkaline ? f.single(static_cast<double>(Derating(f, in.temperature)) * in.capacity)
                       : in.capacity;
}

// The capacity calculations count the blocks a size fills, a part-filled block as a whole one.
float CapacityBlocks(Figures& f, double bytes, int32_t blockSize) {
    const float blocks = f.single(bytes / blockSize);
    const float whole = std::floor(blocks);
    return blocks > whole ? whole + 1 : blocks;
}

// The deployment-length calculations count one block more than the whole blocks a size holds.
float LifeBlocks(Figures& f, double bytes, int32_t blockSize) {
    return static_cast<float>(f.whole(bytes) / blockSize + 1);
}

// Standby current all the time the modem does not send, transmit current while it does.
float Consumed(Figures& f, const PlannerInputs& in, double hours, double airHours) {
    return f.single((hours - airHours) * in.standbyCurrent + in.txCurrent * airHours);
}

// What sending leaves of the pack lasts at standby current, besides the time spent sending.
float Lasts(Figures& f, const PlannerInputs& in, double capacity, double airHours) {
    return f.single((capacity - in.txCurrent * airHours) / in.standbyCurrent + airHours);
}

std::optional<PlannerReport> Required(const Figures& f, float required, const PlannerInputs& in) {
    if (!f.fit()) return std::nullopt;
    return ReportCapacityRequired(required, in);
}

std::optional<PlannerReport> Length(const Figures& f, float hours, const PlannerInputs& in) {
    if (!f.fit()) return std::nullopt;
    return ReportDeploymentLength(hours, in.capacity);
}

}  // namespace

std::optional<int32_t> WholeNumber(double x) {
    const double rounded = vb::RoundHalfEven(x);
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::optional<float> SingleValue(double x) {
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(x);
}

std::optional<PlannerReport> CalcUploadConsumption(const PlannerInputs& in) {
    Figures f;
    const float hours = f.single(in.days * kHoursPerDay);
    const float blocks = CapacityBlocks(f, in.uploadBytes, kFileBlock);
    const float bytes = f.single(in.uploadBytes + kFileBlockExtra * blocks);
    const float air = f.single(bytes / in.bitRate / kBitHours);
    return Required(f, Consumed(f, in, hours, air), in);
}

std::optional<PlannerReport> CalcMessageConsumption(const PlannerInputs& in) {
    Figures f;
    const float hours = f.single(in.days * kHoursPerDay);
    const float blocks = CapacityBlocks(f, in.messageBytes, kMessageBlock);
    const float bytes = f.single(in.messageBytes + kMessageBlockExtra * blocks);
    const float perMessage = f.single(bytes / in.bitRate / kBitHours + kMessageExtraHours);
    if (!f.fit()) return std::nullopt;
    if (in.intervalMinutes == 0)
        return PlannerReport{"Message Interval Cannot be Set to 0", platform::vbExclamation, kWarningTitle};
    // The number of messages, hours * 60 / interval, is not rounded.
    const float air = f.single(hours / (in.intervalMinutes / kMinutesPerHour) * perMessage);
    return Required(f, Consumed(f, in, hours, air), in);
}

std::optional<PlannerReport> CalcUploadLife(const PlannerInputs& in) {
    Figures f;
    const float capacity = UsableCapacity(f, in);
    const float blocks = LifeBlocks(f, in.uploadBytes, kFileBlock);
    const float bytes = f.single(in.uploadBytes + kFileBlockExtra * blocks);
    const float air = f.single(bytes / (in.bitRate * kBitHours));
    return Length(f, Lasts(f, in, capacity, air), in);
}

std::optional<PlannerReport> CalcMessageLife(const PlannerInputs& in) {
    Figures f;
    const float blocks = LifeBlocks(f, in.messageBytes, kMessageBlock);
    const float bytes = f.single(in.messageBytes + kMessageBlockExtra * blocks);
    const float perMessage = f.single(bytes / (in.bitRate * kBitHours) + kMessageExtraHours);
    const float capacity = UsableCapacity(f, in);
    // The message period in units of one message's air time; the pack then allows this much air time.
    const float period = f.single(in.intervalMinutes / kMinutesPerHour / perMessage);
    const float air = in.messageBytes == 0
                          ? 0.0f
                          : f.single(capacity / ((period - 1.0) * in.standbyCurrent + in.txCurrent));
    return Length(f, Lasts(f, in, capacity, air), in);
}

PlannerReport ReportCapacityRequired(float R, const PlannerInputs& in) {
    Figures f;
    const float nominal = in.capacity;
    const float derated = UsableCapacity(f, in);
    const std::string required = vb::Format(R, "0.0") + " A-HRs Required,";
    const std::string nominalText = vb::Str(nominal);
    if (derated == nominal) {
        if (R > nominal)
            return {required + vb::CR + "Standard " + nominalText +
                        " A-HR Alkaline Pack Has Insufficient Capacity" + vb::CR + "Recommend External Pack",
                    platform::vbExclamation, kResultTitle};
        return {required + vb::CR + "Can Be Deployed with Standard " + nominalText + " A-HR Alkiline Pack",
                platform::vbOKOnly, kResultTitle};
    }
    const std::string deratedLine = "Standard " + nominalText +
                                    " A-HR Alkaline Pack Has been derated for temperature to " +
                                    vb::Format(derated, "0.0") + " A-HRs";
    if (R <= derated)
        return {required + vb::CR + deratedLine + vb::CR + "Can Be Deployed with Standard Alkaline Pack",
                platform::vbOKOnly, kResultTitle};
    return {required + vb::CR + deratedLine + vb::CR + "Has Insufficient Capacity Recommend External Pack",
            platform::vbExclamation, kResultTitle};
}

std::optional<PlannerReport> ReportDeploymentLength(float L, float capacity) {
    const auto hours = WholeNumber(L);
    if (!hours) return std::nullopt;
    const int32_t days = std::max(*hours / static_cast<int32_t>(kHoursPerDay), 0);
    return PlannerReport{
        "Standard " + vb::Str(capacity) + " A-HR Alkaline Pack will last for " + vb::Dec(days) + " Days",
        platform::vbOKOnly, kResultTitle};
}

#include "machine/CountConversion.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kCountNudge = 0.1;

std::int32_t Within(double value, std::int32_t low, std::int32_t high, bool& clamped) {
    clamped = !(value >= low && value <= high);
    if (std::isnan(value)) {
        return 0;
    }
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t CountsOf(double value, double unitsPerCount) {
    if (!(unitsPerCount > 0.0)) {
        return 0;
    }
    const double counts = value / unitsPerCount;
    const double nudged = std::trunc(counts + (counts > 0.0 ? kCountNudge : -kCountNudge));
    bool clamped = false;
    return Within(nudged, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max(), clamped);
}

std::int32_t RoundedWithin(double value, std::int32_t low, std::int32_t high, bool& clamped) {
    return Within(std::round(value), low, high, clamped);
}

std::int32_t RoundedWord(double value) {
    bool clamped = false;
    return RoundedWithin(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), clamped);
}

std::int32_t TruncatedWord(double value) {
    bool clamped = false;
    return Within(std::trunc(value), std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max(), clamped);
}

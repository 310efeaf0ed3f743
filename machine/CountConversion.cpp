/*
 * Rounds floating-point values and turns them into 32-bit integers within given bounds. ToField
 * does the check and the cast; HeldToField builds on it and substitutes a bound, and the remaining
 * functions choose a rounding and a range for one of the two.
 */
#include "machine/CountConversion.h"

#include <cmath>

namespace {

constexpr double kCountNudge = 0.1;
constexpr double kThousandthsPerUnit = 1000.0;

double Rounded(double value, Rounding rounding) {
    switch (rounding) {
        case Rounding::Nearest:
            return std::round(value);
        case Rounding::TowardZero:
            return std::trunc(value);
        case Rounding::CountNudge:
            // For example 2.95 becomes 3.05 and gives 3, 2.85 becomes 2.95 and gives 2, and -2.95
            // gives -3.
            return std::trunc(value + (value > 0.0 ? kCountNudge : -kCountNudge));
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> ToField(double value, Rounding rounding, std::int32_t low,
                                    std::int32_t high) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double r = Rounded(value, rounding);
    // The bounds apply to the rounded value: 10.4 rounded to nearest fits a high of 10. Casting a
    // double outside the integer's range would be undefined.
    if (!(r >= low && r <= high)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(r);
}

std::int32_t HeldToField(double value, Rounding rounding, std::int32_t low, std::int32_t high,
                         bool& held) {
    const std::optional<std::int32_t> field = ToField(value, rounding, low, high);
    held = !field;
    if (field) {
        return *field;
    }
    // NaN compares false with everything, so without this case it would end up at high.
    if (std::isnan(value)) {
        return low <= 0 && high >= 0 ? 0 : low;
    }
    return value < low ? low : high;
}

std::optional<std::int32_t> CountsOf(double value, double unitsPerCount) {
    // 0.3 / 0.1 comes out just below 3; the nudge makes it 3 counts where plain truncation gives
    // 2. A zero divisor is rejected by the next test.
    const double counts = value / unitsPerCount;
    if (!(unitsPerCount > 0.0) || !std::isfinite(counts)) {
        return std::nullopt;
    }
    bool held = false;
    return HeldToField(counts, Rounding::CountNudge, kInt32Min, kInt32Max, held);
}

std::optional<std::int32_t> ThousandthsOf(double value, std::int32_t low, std::int32_t high) {
    return ToField(value * kThousandthsPerUnit, Rounding::CountNudge, low, high);
}

std::int32_t RoundedWord(double value) {
    bool held = false;
    return HeldToField(value, Rounding::Nearest, kInt32Min, kInt32Max, held);
}

std::int32_t TruncatedWord(double value) {
    bool held = false;
    return HeldToField(value, Rounding::TowardZero, kInt32Min, kInt32Max, held);
}

/*
 * Provides degree-based trigonometry from a sine table, plus rounding, saturating and text
 * conversions with defined results at the ends of their ranges. The sine, cosine and rotation
 * functions all lead to sin_deg, which interpolates in the table; asin_deg searches the same table
 * backwards, and acos_deg and atan_deg build on it. The only state that changes at run time is the
 * rotation pair, which rotation_set fills and the two getters read.
 */
#include "numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace tolvex {
namespace {

// The table is generated at build time from its rule: each entry is the single-precision
// rounding of the sine, summed as a series in long double. Angles past 45 degrees use the
// cosine of the complement so that every series argument stays below pi/4.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// first_power 1 sums the sine and 0 the cosine. Each term comes from the one before: for the sine,
// n = 1 divides by 2 * 3, then n = 3 by 4 * 5.
constexpr long double series(long double x, int first_power) {
    long double term = first_power == 1 ? x : 1.0L;
    long double sum = term;
    for (int n = first_power; n < 40; n += 2) {
        term = -term * x * x / static_cast<long double>((n + 1) * (n + 2));
        sum += term;
    }
    return sum;
}

constexpr float sine_entry(int i) {
    constexpr int kQuarter = kSineTableSize - 1;
    const long double step = kPi / (2.0L * kQuarter);
    if (2 * i <= kQuarter) {
        return static_cast<float>(series(i * step, 1));
    }
    // The last entry has an argument of 0 and so is exactly 1, which asin_deg needs as its upper
    // bound.
    return static_cast<float>(series((kQuarter - i) * step, 0));
}

constexpr std::array<float, kSineTableSize> make_sine_table() {
    std::array<float, kSineTableSize> table{};
    for (int i = 0; i < kSineTableSize; ++i) {
        table[i] = sine_entry(i);
    }
    return table;
}

// Bytes from 128 up keep class 0, so they are neither letters, digits nor spaces.
constexpr std::array<uint8_t, 256> make_char_class_table() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 128; ++c) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        const bool graphic = c > ' ' && c < 0x7F;
        uint8_t bits = 0;
        bits |= digit ? kClassDigit : 0;
        bits |= hex ? kClassHexDigit : 0;
        bits |= lower ? kClassLower : 0;
        bits |= upper ? kClassUpper : 0;
        bits |= (c == ' ' || (c >= 9 && c <= 13)) ? kClassSpace : 0;
        bits |= graphic ? kClassGraphic : 0;
        bits |= (graphic && !digit && !lower && !upper) ? kClassPunct : 0;
        bits |= (graphic || c == ' ') ? kClassPrint : 0;
        table[c] = bits;
    }
    return table;
}

// Used by asin_deg only, as in the table's own definition.
constexpr float kSineDivisor = 5760.0f;

// 5760 / 90 gives 64 entries per degree, the same step as in sin_deg: entry 1920 is 30 degrees.
float table_angle(int i) {
    return static_cast<float>(i * 90) / kSineDivisor;
}

// Both values start at 0, which is no rotation at all, not even by 0 degrees; rotation_set has to
// run before they are used.
struct NumericState {
    float rotation_sin = 0.0f;
    float rotation_cos = 0.0f;
};
NumericState numeric;

}  // namespace

constinit const std::array<float, kSineTableSize> sine_table = make_sine_table();
constinit const std::array<uint8_t, 256> char_class_table = make_char_class_table();

// Folds the angle into 0..90 and keeps the sign apart. For 210 degrees, taking off 180 leaves 30
// and turns the sign, so the result is minus entry 1920, or -0.5.
double sin_deg(float degrees) {
    if (!std::isfinite(degrees)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double sign = 1.0;
    float a = degrees;
    if (is_negative_f(a)) {
        a = -a;
        sign = -1.0;
    }
    // fmod is exact and equals taking whole turns off the truncated angle, also for angles
    // beyond the int range.
    a = std::fmod(a, 360.0f);
    if (a >= 180.0f) {
        a -= 180.0f;
        sign = -sign;
    }
    if (a == 90.0f) {
        return sign;
    }
    if (a > 90.0f) {
        a = 180.0f - a;
    }
    // Multiplying by 64 is exact in binary, so f is the true fraction between two entries:
    // 1.0078125 degrees gives 64.5, halfway between entries 64 and 65.
    const float t = a * 64.0f;
    const int i = static_cast<int>(t);
    const float f = t - static_cast<float>(i);
    const double low = sine_table[i];
    if (f == 0.0f) {
        return sign * low;
    }
    return sign * (low + (static_cast<double>(sine_table[i + 1]) - low) * f);
}

// For 60 degrees this takes the sine of 150, which folds back to 30 and gives 0.5.
double cos_deg(float degrees) {
    return sin_deg(degrees + 90.0f);
}

void sin_cos_deg(float degrees, float* sine, float* cosine) {
    *sine = static_cast<float>(sin_deg(degrees));
    *cosine = static_cast<float>(cos_deg(degrees));
}

void rotation_set(float degrees) {
    sin_cos_deg(degrees, &numeric.rotation_sin, &numeric.rotation_cos);
}

float rotation_sin() {
    return numeric.rotation_sin;
}

float rotation_cos() {
    return numeric.rotation_cos;
}

// Inputs at or beyond 1 in size give 90 degrees with their sign, so a slight rounding excess does
// no harm. A NaN passes through to the result.
double asin_deg(float x) {
    if (x >= 1.0f) {
        return 90.0;
    }
    if (x <= -1.0f) {
        return -90.0;
    }
    if (x == 0.0f) {
        return 0.0;
    }
    const double sign = x < 0.0f ? -1.0 : 1.0;
    const float v = std::fabs(x);
    int lo = 0;
    int hi = kSineTableSize - 1;
    // Keeps sine_table[lo] <= v < sine_table[hi]. The two entries therefore differ when the loop
    // ends, and the division below is never by zero.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (sine_table[mid] == v) {
            return sign * table_angle(mid);
        }
        if (v >= sine_table[mid]) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    const double s_lo = sine_table[lo];
    const double s_hi = sine_table[hi];
    return sign * (table_angle(lo) * (s_hi - v) + table_angle(hi) * (v - s_lo)) / (s_hi - s_lo);
}

double acos_deg(float x) {
    return 90.0 - asin_deg(x);
}

// Uses atan x = asin(x / sqrt(x * x + 1)); x = 1 gives asin 0.7071, about 45 degrees.
double atan_deg(float x) {
    if (x == 0.0f) {
        return 0.0;
    }
    if (std::isinf(x)) {
        return x > 0.0f ? 90.0 : -90.0;
    }
    // In double, x * x cannot overflow for any finite float.
    const double v = x;
    return asin_deg(static_cast<float>(v / std::sqrt(v * v + 1.0)));
}

double hypot2(float a, float b) {
    const double x = a;
    const double y = b;
    return std::sqrt(x * x + y * y);
}

double sqrt_f(double v) {
    return std::sqrt(v);
}

double abs_f(float v) {
    return std::fabs(static_cast<double>(v));
}

double floor_f(float v) {
    return std::floor(static_cast<double>(v));
}

double ceil_f(float v) {
    return std::ceil(static_cast<double>(v));
}

// The limit itself fits: with 15 bits, 32768.0 still gives -1. A NaN gives 0.
int fits_bits(float v, int bits) {
    return std::fabs(static_cast<double>(v)) <= std::ldexp(1.0, bits) ? -1 : 0;
}

// Only scales up; with n of 0 or less the value comes back unchanged.
double times_pow2(float v, int n) {
    if (n < 1) {
        return v;
    }
    return std::ldexp(static_cast<double>(v), n);
}

// Minus zero counts as not negative, and a NaN as negative.
int is_negative_f(float v) {
    return v >= 0.0f ? 0 : 1;
}

int round_half_away(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    // The half is added in double. In float, 0.49999997 + 0.5 would round up to 1 and give 1
    // instead of 0.
    const double r = v >= 0.0f ? static_cast<double>(v) + 0.5 : static_cast<double>(v) - 0.5;
    if (r >= 2147483648.0) {
        return INT_MAX;
    }
    // -2147483648.5 may still pass, since the cast cuts it to INT_MIN.
    if (r <= -2147483649.0) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

// Clamps before the cast, because converting a double outside the int range is undefined.
int32_t truncate_i32(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

// The sum is formed in 64 bits, where two 32-bit values cannot overflow.
int32_t add_saturated(int32_t a, int32_t b) {
    return saturate_i32(int64_t{a} + b);
}

int32_t saturate_i32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Reads "  -12x" as -12, and gives 0 when no digit follows. The closing zero byte has no class, so
// it ends both loops.
int atoi_c(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (char_class_table[*p] & kClassSpace) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; char_class_table[*p] & kClassDigit; ++p) {
        // Clamping at each digit keeps the 64-bit value from overflowing, however long the number
        // is.
        value = std::min<int64_t>(value * 10 + (*p - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace tolvex

// Degree trigonometry through the sine table, and the small numeric and character helpers
// shared by the readers and the geometry.
#pragma once

#include <array>
#include <cstdint>

namespace tolvex {

// Entry i is sin(i / 64 degrees), i = 0 to 5760: a quarter wave.
inline constexpr int kSineTableSize = 5761;
extern const std::array<float, kSineTableSize> sine_table;

// Character classes of the "C" locale for 7-bit ASCII; bytes 0x80-0xFF have none.
enum CharClass : uint8_t {
    kClassDigit = 0x01,
    kClassHexDigit = 0x02,
    kClassLower = 0x04,
    kClassUpper = 0x08,
    kClassSpace = 0x10,
    kClassGraphic = 0x20,
    kClassPunct = 0x40,
    kClassPrint = 0x80,
};
extern const std::array<uint8_t, 256> char_class_table;

// A non-finite angle has no sine: the result is NaN.
double sin_deg(float degrees);
double cos_deg(float degrees);
void sin_cos_deg(float degrees, float* sine, float* cosine);

// The rotation words: sine and cosine of the last angle given to rotation_set.
void rotation_set(float degrees);
float rotation_sin();
float rotation_cos();

double asin_deg(float x);
double acos_deg(float x);
double atan_deg(float x);

double hypot2(float a, float b);
double sqrt_f(double v);
double abs_f(float v);
double floor_f(float v);
double ceil_f(float v);

// -1 when |v| <= 2^bits, else 0 (NaN included).
int fits_bits(float v, int bits);
// v * 2^n; n below 1 gives v.
double times_pow2(float v, int n);
// 1 when not (v >= 0): negative numbers and NaN.
int is_negative_f(float v);
// Nearest integer, halves away from zero; held to the int range, NaN gives 0.
int round_half_away(float v);
// Toward zero, held to the int32 range; NaN gives 0.
int32_t truncate_i32(double v);
// a + b held to the int32 range.
int32_t add_saturated(int32_t a, int32_t b);
// v held to the int32 range.
int32_t saturate_i32(int64_t v);

// Decimal text to int: leading white space, one sign, digits. A magnitude past 2147483647
// reads 2147483647; the sign is applied last.
int atoi_c(const char* text);
// Inline: the NC tokenizer calls it for every character.
inline int char_to_upper(int c) {
    return (char_class_table[static_cast<unsigned>(c) & 0xFFu] & kClassLower) ? c - 32 : c;
}

}  // namespace tolvex

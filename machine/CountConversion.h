#ifndef MACHINE_COUNTCONVERSION_H
#define MACHINE_COUNTCONVERSION_H

#include <cstdint>

// Lengths, angles and factors become the integers the machine stores. Every conversion holds
// its result inside the range of the field instead of wrapping or overflowing.

// A length or angle in machine counts: value / unitsPerCount, moved 0.1 count away from zero and
// truncated toward zero, so that a value on a count stays on it despite floating-point error.
// 0 for a resolution that is not positive.
std::int32_t CountsOf(double value, double unitsPerCount);

// value rounded to the nearest integer, held inside [low, high]; clamped tells whether it had to
// be held there.
std::int32_t RoundedWithin(double value, std::int32_t low, std::int32_t high, bool& clamped);

// value rounded to the nearest 32-bit integer.
std::int32_t RoundedWord(double value);

// value truncated toward zero to a 32-bit integer.
std::int32_t TruncatedWord(double value);

#endif

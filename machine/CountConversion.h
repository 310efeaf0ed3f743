#ifndef MACHINE_COUNTCONVERSION_H
#define MACHINE_COUNTCONVERSION_H

#include <cstdint>
#include <limits>
#include <optional>

// Lengths, angles, speeds and factors become the integers the machine and the converter take.
// Every such number goes through ToField: a value that is not finite, or whose rounded value
// lies outside the field, never becomes an integer by a bare cast.

enum class Rounding {
    Nearest,     // to the nearest integer, halves away from zero
    TowardZero,  // truncated
    // Moved 0.1 away from zero, then truncated: a value that lies on a count stays on it
    // despite floating-point error.
    CountNudge,
};

inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The one checked conversion: the value rounded as asked, or nothing when it is not finite or
// its rounded value lies outside [low, high].
std::optional<std::int32_t> ToField(double value, Rounding rounding, std::int32_t low = kInt32Min,
                                    std::int32_t high = kInt32Max);

// ToField for a field that must be filled: a value outside the field, infinities too, is held
// at its nearer bound; NaN gives 0, or low when 0 lies outside the field. held tells whether
// the value was replaced.
std::int32_t HeldToField(double value, Rounding rounding, std::int32_t low, std::int32_t high,
                         bool& held);

// A length or angle in machine counts (value / unitsPerCount, count-nudged); nothing for a
// resolution that is not positive or a value that is not finite. A count beyond the 32-bit word
// is held at its bound (an endless turn of the rotary axis asks for one).
std::optional<std::int32_t> CountsOf(double value, double unitsPerCount);

// Thousandths of a millimetre (or degree) of value, count-nudged, as the converter takes them;
// nothing outside [low, high].
std::optional<std::int32_t> ThousandthsOf(double value, std::int32_t low = kInt32Min,
                                          std::int32_t high = kInt32Max);

// A 32-bit word of the machine, held inside the word.
std::int32_t RoundedWord(double value);
std::int32_t TruncatedWord(double value);

#endif

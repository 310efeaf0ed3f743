// Degree trigonometry, the sine table and the small numeric helpers.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <clocale>
#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>

#include "numeric.h"

namespace {

using namespace tolvex;

// Entry i stands for i / 64 degrees, because i * pi / 11520 is i * 90 / 5760 degrees in radians.
// Entry 1920, for instance, gives pi / 6, which is 30 degrees. The work is done in long double so
// that the later cast to float is the rounding that decides the expected value.
long double exact_sine_of_entry(int i) {
    const long double pi = std::acos(-1.0L);
    return std::sin(static_cast<long double>(i) * pi / 11520.0L);
}

// The limit 3e-8 follows from the float format: just below 1 neighbouring floats are 2^-24 apart,
// so a correctly rounded entry is off by at most 2^-25, about 2.98e-8. The size is asserted first
// because the loop indexes the table.
TEST(SineTable, EveryEntryIsTheSinglePrecisionSineOfItsAngle) {
    ASSERT_EQ(5761u, sine_table.size());
    EXPECT_EQ(0.0f, sine_table[0]);
    EXPECT_EQ(1.0f, sine_table[5760]);
    for (int i = 0; i < kSineTableSize; ++i) {
        const long double exact = exact_sine_of_entry(i);
        ASSERT_EQ(static_cast<float>(exact), sine_table[i]) << "entry " << i;
        ASSERT_LE(std::fabs(sine_table[i] - exact), 3e-8L) << "entry " << i;
    }
}

struct SineCase {
    float degrees;
    double sine;
};

// The test framework prints a failing parameter through this operator. Nine significant digits are
// enough to tell any two different floats apart.
std::ostream& operator<<(std::ostream& out, const SineCase& c) {
    return out << std::setprecision(9) << c.degrees;
}

class SinDeg : public testing::TestWithParam<SineCase> {};

// The tolerance covers the single-precision rounding of the table entries. Results that must match
// to the last bit are checked in the SinDegExact tests.
TEST_P(SinDeg, MatchesTheSineOfTheAngle) {
    EXPECT_NEAR(GetParam().sine, sin_deg(GetParam().degrees), 1e-7);
}

// The angles cover all four quadrants and reach outside one turn in both directions: -330 + 360
// and 750 - 720 both reduce to 30 degrees and so expect 0.5.
INSTANTIATE_TEST_SUITE_P(Angles, SinDeg,
                         testing::Values(SineCase{0, 0}, SineCase{30, 0.5}, SineCase{90, 1},
                                         SineCase{180, 0}, SineCase{270, -1}, SineCase{360, 0},
                                         SineCase{-90, -1}, SineCase{150, 0.5}, SineCase{210, -0.5},
                                         SineCase{-330, 0.5}, SineCase{720 + 30, 0.5}));

// These compare without a tolerance. Going through radians would miss the zero, as std::sin of a
// rounded pi gives about 1.2e-16, so the reduction has to stay in degrees and end on a table
// entry.
TEST(SinDegExact, QuarterPointsAreExact) {
    EXPECT_EQ(1.0, sin_deg(90));
    EXPECT_EQ(-1.0, sin_deg(270));
    EXPECT_EQ(-1.0, sin_deg(-90));
    EXPECT_EQ(0.0, sin_deg(180));
}

// With 64 entries per degree, 30 degrees is entry 30 * 64 = 1920 and 90 - 1/64 is entry 5759. A
// float holds these angles exactly, so no interpolation may disturb the entry.
TEST(SinDegExact, TableAnglesReadTheirEntry) {
    EXPECT_EQ(static_cast<double>(sine_table[1]), sin_deg(1.0f / 64));
    EXPECT_EQ(static_cast<double>(sine_table[1920]), sin_deg(30));
    EXPECT_EQ(static_cast<double>(sine_table[5759]), sin_deg(90.0f - 1.0f / 64));
}

// 1/128 degree lies halfway between entries 0 and 1, and 10.25/64 a quarter of the way from entry
// 10 to 11. The expected values start from entries rounded to float and go on in double, so
// sin_deg must interpolate in double to compare equal.
TEST(SinDegExact, BetweenEntriesInterpolatesLinearly) {
    const double first = static_cast<float>(exact_sine_of_entry(1));
    EXPECT_EQ(first / 2, sin_deg(1.0f / 128));

    const double s10 = static_cast<float>(exact_sine_of_entry(10));
    const double s11 = static_cast<float>(exact_sine_of_entry(11));
    EXPECT_EQ(s10 + (s11 - s10) * 0.25, sin_deg(10.25f / 64));
}

// 450.5 - 360 is 90.5, and 89.5 and 90.5 mirror each other about 90 degrees. Equality is exact
// because such pairs must end on the same place in the table.
TEST(SinDegSymmetry, WholeTurnsAndSignsFold) {
    EXPECT_EQ(sin_deg(90.5f), sin_deg(450.5f));
    EXPECT_EQ(-sin_deg(30), sin_deg(-30));
    EXPECT_EQ(sin_deg(89.5f), sin_deg(90.5f));
}

// Angles whose whole part lies beyond the int range reduce like any other:
// 2^31 = 5965232 turns + 128 degrees, 2^40 = 3054198966 turns + 16 degrees.
TEST(SinDegHuge, ReducesAnglesBeyondTheIntRange) {
    EXPECT_EQ(sin_deg(128), sin_deg(2147483648.0f));
    EXPECT_EQ(sin_deg(16), sin_deg(1099511627776.0f));
    EXPECT_EQ(-sin_deg(16), sin_deg(-1099511627776.0f));
    // Ten million whole turns, a number a float holds exactly, so the remainder is exactly 0.
    EXPECT_EQ(0.0, sin_deg(3600000000.0f));
    const double largest = sin_deg(std::numeric_limits<float>::max());
    EXPECT_LE(std::fabs(largest), 1.0);
}

// NaN compares unequal even to itself, so isnan is needed here instead of EXPECT_EQ.
TEST(SinDegHuge, NonFiniteAnglesHaveNoSine) {
    EXPECT_TRUE(std::isnan(sin_deg(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(sin_deg(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(sin_deg(-std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(cos_deg(std::numeric_limits<float>::quiet_NaN())));
}

TEST(CosDeg, IsTheSineOfTheAnglePlus90) {
    EXPECT_EQ(1.0, cos_deg(0));
    EXPECT_EQ(0.0, cos_deg(90));
    EXPECT_EQ(-1.0, cos_deg(180));
    EXPECT_NEAR(0.5, cos_deg(60), 1e-7);
    EXPECT_EQ(sin_deg(120), cos_deg(30));
}

// sin_cos_deg hands its results back through the two pointers, while rotation_set keeps the pair
// for rotation_sin and rotation_cos to read later.
TEST(SinCosDeg, GivesBothAndSetsTheRotationWords) {
    float s = 0;
    float c = 0;
    sin_cos_deg(30, &s, &c);
    EXPECT_FLOAT_EQ(0.5f, s);
    EXPECT_FLOAT_EQ(0.8660254f, c);

    rotation_set(90);
    EXPECT_EQ(1.0f, rotation_sin());
    EXPECT_EQ(0.0f, rotation_cos());
}

// An argument a little past 1 through rounding must still give an angle. The result is held at 90
// or -90, where std::asin would return NaN.
TEST(AsinDeg, ClampsOutsideTheUnitRange) {
    EXPECT_EQ(90.0, asin_deg(1.5f));
    EXPECT_EQ(90.0, asin_deg(1.0f));
    EXPECT_EQ(-90.0, asin_deg(-1.0f));
    EXPECT_EQ(-90.0, asin_deg(-7.0f));
    EXPECT_EQ(0.0, asin_deg(0.0f));
}

TEST(AsinDeg, InvertsTheSine) {
    EXPECT_NEAR(30.0, asin_deg(0.5f), 0.001);
    EXPECT_NEAR(-30.0, asin_deg(-0.5f), 0.001);
    EXPECT_NEAR(60.0, asin_deg(0.8660254f), 0.001);
}

// A value found in the table gives the entry's angle i * 90 / 5760 exactly; between two
// entries the angle is interpolated linearly.
TEST(AsinDeg, TableHitsAreExactAndMissesInterpolate) {
    // Entry 2880 is 2880 * 90 / 5760 = 45 degrees and entry 1 is 1/64 = 0.015625. Half of entry 1
    // lies midway between entries 0 and 1, which gives 0.0078125.
    EXPECT_EQ(45.0, asin_deg(sine_table[2880]));
    EXPECT_EQ(0.015625, asin_deg(sine_table[1]));
    EXPECT_EQ(-0.015625, asin_deg(-sine_table[1]));
    EXPECT_EQ(0.0078125, asin_deg(sine_table[1] / 2));
}

// The arccosine is 90 minus the arcsine, so 0.5 gives 90 - 30 = 60. The arctangent of x equals the
// arcsine of x / sqrt(1 + x * x), so a slope of 1 gives 45.
TEST(AcosAtanDeg, FollowFromTheArcsine) {
    EXPECT_EQ(90.0, acos_deg(0));
    EXPECT_NEAR(60.0, acos_deg(0.5f), 0.001);
    EXPECT_NEAR(45.0, atan_deg(1), 0.001);
    EXPECT_NEAR(-45.0, atan_deg(-1), 0.001);
    EXPECT_EQ(0.0, atan_deg(0));
}

// x * x would overflow in single precision from about 1.8e19 on.
TEST(AcosAtanDeg, SteepSlopesApproachNinety) {
    EXPECT_NEAR(90.0, atan_deg(1e20f), 0.001);
    EXPECT_NEAR(-90.0, atan_deg(-3e38f), 0.001);
    // An infinite slope would turn x / sqrt(1 + x * x) into infinity over infinity, which is NaN,
    // yet exactly 90 with the sign of the slope is expected.
    EXPECT_EQ(90.0, atan_deg(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(-90.0, atan_deg(-std::numeric_limits<float>::infinity()));
}

// True is -1, with all bits set, and false is 0. The limit 2^23 = 8388608 itself still fits, with
// either sign, and a float can hold 8388609, the first whole number that does not. NaN does not
// fit.
TEST(FitsBits, TestsAgainstThePowerOfTwoInclusive) {
    EXPECT_EQ(-1, fits_bits(8388608.0f, 23));
    EXPECT_EQ(0, fits_bits(8388609.0f, 23));
    EXPECT_EQ(-1, fits_bits(-8388608.0f, 23));
    EXPECT_EQ(0, fits_bits(-8388609.0f, 23));
    EXPECT_EQ(-1, fits_bits(0.0f, 0));
    EXPECT_EQ(0, fits_bits(std::numeric_limits<float>::quiet_NaN(), 23));
}

// 3 * 2^4 is 48, but an exponent of 0 or below returns the value unchanged: 3 with -2 stays 3 and
// does not become 0.75. The exponent 200 rules out a factor made by shifting an integer.
TEST(TimesPow2, ScalesOnlyForPositiveExponents) {
    EXPECT_EQ(48.0, times_pow2(3, 4));
    EXPECT_EQ(3.0, times_pow2(3, 0));
    EXPECT_EQ(3.0, times_pow2(3, -2));
    EXPECT_EQ(std::ldexp(1.0, 200), times_pow2(1, 200));
}

// The result is that of !(x >= 0): NaN counts as negative, and -0.0 does not although its sign bit
// is set. A plain x < 0 would differ for NaN, a sign bit test for -0.0.
TEST(IsNegativeF, IsTrueForNegativesAndNaN) {
    EXPECT_EQ(1, is_negative_f(-1.0f));
    EXPECT_EQ(0, is_negative_f(0.0f));
    EXPECT_EQ(0, is_negative_f(-0.0f));
    EXPECT_EQ(0, is_negative_f(2.0f));
    EXPECT_EQ(1, is_negative_f(std::numeric_limits<float>::quiet_NaN()));
}

struct RoundCase {
    float value;
    int rounded;
};

std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << std::setprecision(9) << c.value;
}

class RoundHalfAway : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfAway, RoundsToTheNearestAndHalvesAwayFromZero) {
    EXPECT_EQ(GetParam().rounded, round_half_away(GetParam().value));
}

// Floats just below 2^31 are 128 apart, so 2147483520 is the largest one an int can hold and
// 2147483648 is already past INT_MAX. NaN gives 0.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfAway,
                         testing::Values(RoundCase{2.5f, 3}, RoundCase{-2.5f, -3},
                                         RoundCase{2.4f, 2}, RoundCase{-2.4f, -2},
                                         RoundCase{0.5f, 1}, RoundCase{-0.5f, -1},
                                         RoundCase{0.0f, 0},
                                         // 0.49999997 + 0.5 rounds up to 1 in single precision
                                         RoundCase{0.49999997f, 0}, RoundCase{-0.49999997f, 0},
                                         RoundCase{2147483520.0f, 2147483520},
                                         RoundCase{-2147483648.0f, INT_MIN},
                                         // beyond the int range: held to its ends
                                         RoundCase{2147483648.0f, INT_MAX},
                                         RoundCase{1e10f, INT_MAX}, RoundCase{-1e10f, INT_MIN},
                                         RoundCase{std::numeric_limits<float>::infinity(), INT_MAX},
                                         RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));

struct AtoiCase {
    const char* text;
    int value;
};

// PrintToString quotes the text and escapes control characters and bytes such as 0xA0, which would
// be unreadable in a failure message.
std::ostream& operator<<(std::ostream& out, const AtoiCase& c) {
    return out << testing::PrintToString(std::string(c.text));
}

class AtoiC : public testing::TestWithParam<AtoiCase> {};

TEST_P(AtoiC, ReadsSignAndDigitsAndSaturates) {
    EXPECT_EQ(GetParam().value, atoi_c(GetParam().text));
}

// A negative overflow stops at -INT_MAX, not at INT_MIN. One sign is accepted, so "+-5" ends
// before any digit and reads 0, and the byte 0xA0 is not skipped as white space.
INSTANTIATE_TEST_SUITE_P(
    Texts, AtoiC,
    testing::Values(AtoiCase{"  -12x", -12}, AtoiCase{"+", 0}, AtoiCase{"", 0},
                    AtoiCase{"99999999999", INT_MAX}, AtoiCase{"-99999999999", -INT_MAX},
                    AtoiCase{"2147483629", 2147483629},
                    // every value of the range reads as written
                    AtoiCase{"2147483630", 2147483630}, AtoiCase{"2147483646", 2147483646},
                    AtoiCase{"2147483647", INT_MAX}, AtoiCase{"-2147483647", -INT_MAX},
                    // past the range: saturated
                    AtoiCase{"2147483648", INT_MAX}, AtoiCase{"21474836470", INT_MAX},
                    AtoiCase{"\t\n\v\f\r 7", 7}, AtoiCase{"+-5", 0}, AtoiCase{"\xA0 7", 0},
                    AtoiCase{"007", 7}, AtoiCase{"+42 1", 42}));

// '{' follows 'z' directly in ASCII and guards the upper end of the range. In 0x161 the low byte
// 0x61 is 'a' and becomes 0x41, while the higher bits stay, giving 0x141.
TEST(CharToUpper, UpperCasesOnlyLowerCaseLetters) {
    EXPECT_EQ('A', char_to_upper('a'));
    EXPECT_EQ('Z', char_to_upper('z'));
    EXPECT_EQ('A', char_to_upper('A'));
    EXPECT_EQ('1', char_to_upper('1'));
    EXPECT_EQ('{', char_to_upper('{'));
    EXPECT_EQ(0xE0, char_to_upper(0xE0));
    EXPECT_EQ(-1, char_to_upper(-1));
    // The low byte decides.
    EXPECT_EQ(0x141, char_to_upper(0x161));
}

// The table is the "C" locale's classification of 7-bit ASCII.
TEST(CharClassTable, MatchesTheCLocale) {
    // The classification functions below follow the current LC_CTYPE locale, so it is fixed before
    // they are asked.
    ASSERT_NE(nullptr, std::setlocale(LC_CTYPE, "C"));
    for (int c = 0; c < 256; ++c) {
        int bits = 0;
        // Bytes from 128 up keep bits at 0 and so must have no class in the table.
        if (c < 128) {
            bits |= std::isdigit(c) ? kClassDigit : 0;
            bits |= std::isxdigit(c) ? kClassHexDigit : 0;
            bits |= std::islower(c) ? kClassLower : 0;
            bits |= std::isupper(c) ? kClassUpper : 0;
            bits |= std::isspace(c) ? kClassSpace : 0;
            bits |= std::isgraph(c) ? kClassGraphic : 0;
            bits |= std::ispunct(c) ? kClassPunct : 0;
            bits |= std::isprint(c) ? kClassPrint : 0;
        }
        EXPECT_EQ(bits, char_class_table[c]) << "byte " << c;
    }
}

}  // namespace

// Output records and their native command texts.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <clocale>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "recording_callback.h"
#include "records.h"

namespace {

using namespace tolvex;
using Texts = std::vector<std::string>;

class Records : public testing::Test {
protected:
    void SetUp() override {
        // The last sent position becomes zero on all four axes, so an axis passed as 0 counts as
        // unchanged and is left out of the text. The expected texts below rest on this.
        record_reset(0, 0, 0, 0);
        install_recording_callback();
        // The recording belongs to the whole process, so commands left by an earlier test are
        // dropped here, before the test body runs.
        clear_recording();
    }
};

// One table row. The calls sit in a function because the table is built before any fixture exists;
// they must run after SetUp, inside the test body.
struct RecordCase {
    const char* name;
    std::function<void()> emit;
    Texts texts;
};

// Lets a failure show the row's name, since the row holds a function that has no readable form of
// its own.
std::ostream& operator<<(std::ostream& out, const RecordCase& c) {
    return out << c.name;
}

class RecordText : public Records, public testing::WithParamInterface<RecordCase> {};

// Comparing whole lists checks the number and order of the commands as well as their texts, so an
// extra command fails the test too.
TEST_P(RecordText, DecodesToTheExactText) {
    GetParam().emit();

    EXPECT_EQ(GetParam().texts, recorded_commands());
}

// The arguments of a motion are X, Y, Z and A. A is written in thousandths, so 90000 becomes
// 90.000, while the others are written as whole numbers. Speeds are divided by 60000: 120000 gives
// 2.000 and 100000 gives 1.667.
INSTANTIATE_TEST_SUITE_P(
    Encoders, RecordText,
    testing::Values(
        RecordCase{"MotionY", [] { record_motion(0, 12000, 0, 0); }, {"!ZEY12000;"}},
        RecordCase{"MotionXAndA", [] { record_motion(-500, 0, 0, 90000); }, {"!ZEX-500A90.000;"}},
        RecordCase{"MotionAllAxes", [] { record_motion(1, 2, 3, 4); }, {"!ZEX1Y2Z3A0.004;"}},
        RecordCase{"MotionNegativeA", [] { record_motion(0, 0, 0, -1); }, {"!ZEA-0.001;"}},
        RecordCase{"MotionExtremes",
                   [] { record_motion(INT_MIN, INT_MAX, 0, INT_MIN); },
                   {"!ZEX-2147483648Y2147483647A-2147483.648;"}},
        RecordCase{"MotionUnchanged", [] { record_motion(0, 0, 0, 0); }, {"!ZE;"}},
        RecordCase{"Speed120", [] { record_value(0, 120000); }, {"!VZ2.000;"}},
        RecordCase{"SpeedAllNumbers",
                   [] {
                       // The number passed first leaves no trace in the text: 7500000 / 60000 is
                       // 125.000 for 0 to 3 alike.
                       for (int n = 0; n < 4; ++n) {
                           record_value(n, 7500000);
                       }
                   },
                   {"!VZ125.000;", "!VZ125.000;", "!VZ125.000;", "!VZ125.000;"}},
        RecordCase{"SpeedRounded", [] { record_value(3, 100000); }, {"!VZ1.667;"}},
        RecordCase{"SpeedNegative", [] { record_value(2, -120000); }, {"!VZ-2.000;"}},
        RecordCase{"SpeedLargest", [] { record_value(3, INT_MAX); }, {"!VZ35791.394;"}},
        RecordCase{"SpindleOn", [] { record_spindle(8000); }, {"!RD8000;!MC1;"}},
        RecordCase{"SpindleOff",
                   [] {
                       // Zero and a negative speed both give the single !MC0 command, with no !RD
                       // before it.
                       record_spindle(0);
                       record_spindle(-1);
                   },
                   {"!MC0;", "!MC0;"}},
        RecordCase{"Dwell", [] { record_dwell(1000); }, {"!SL1000;"}},
        RecordCase{"DwellZero", [] { record_dwell(0); }, {"!SL0;"}},
        RecordCase{"DwellLow16Bits", [] { record_dwell(65536 + 5); }, {"!SL5;"}},
        RecordCase{"Pause",
                   [] {
                       // Only the low 16 bits count, and 0xFFFF there is written as a pause
                       // instead of a time. 65535 is that value, and -1 has the same low bits.
                       record_dwell(65535);
                       record_dwell(-1);
                   },
                   {"!PS;", "!PS;"}},
        RecordCase{"Tool", [] { record_pen(3); }, {"SP3;\r"}},
        RecordCase{"ToolLowByte", [] { record_pen(256 + 4); }, {"SP4;\r"}},
        RecordCase{"WorkOffsets",
                   [] {
                       // 54 and 59 are the ends of the range that has a text; 53 and 60 are tried
                       // further down.
                       record_workoffset('G', 54);
                       record_workoffset('G', 59);
                   },
                   {"!CO54;", "!CO59;"}},
        RecordCase{"CodeLetterIsNotExamined", [] { record_workoffset('M', 55); }, {"!CO55;"}},
        RecordCase{"CodeLowByte", [] { record_workoffset('G', 256 + 54); }, {"!CO54;"}},
        RecordCase{"CodesWithoutText",
                   [] {
                       // 53 and 60 lie just outside the work offset range. The expected list is
                       // empty, so not even an empty command may reach the callback.
                       record_workoffset('G', 53);
                       record_workoffset('G', 60);
                       record_workoffset('G', 90);
                       record_workoffset('M', 30);
                       record_workoffset('M', 3);
                   },
                   {}},
        RecordCase{"LengthOffsetsAndReferenceMove",
                   [] {
                       record_length_number(5);
                       record_length_number(-1);
                       record_length_value('H', 1500);
                       record_reference_move(53, 0, 7, 1, 2, 3, 4);
                   },
                   {}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST_F(Records, MotionCarriesOnlyAxesThatDifferFromTheLastSent) {
    record_motion(100, 200, 300, 400);
    record_motion(100, 250, 300, 400);
    record_motion(100, 250, 300, 400);
    // X returns from 100 to 0 and is written as X0: an axis is left out when it equals its last
    // sent value, not when it is zero.
    record_motion(0, 250, -300, 400);

    EXPECT_EQ((Texts{"!ZEX100Y200Z300A0.400;", "!ZEY250;", "!ZE;", "!ZEX0Z-300;"}),
              recorded_commands());
}

TEST_F(Records, ForcedAxisIsSentOnceWithItsUnchangedValue) {
    // Axis numbers are not consecutive: 0 forces X, 2 forces Z and 4 forces A, while 3 forces
    // nothing.
    record_force_axis(0);
    record_force_axis(4);
    record_motion(0, 0, 0, 0);
    // The same position again gives a bare !ZE, because the motion before it used up both forced
    // axes.
    record_motion(0, 0, 0, 0);
    record_force_axis(2);
    record_motion(0, 7, 0, 0);

    EXPECT_EQ((Texts{"!ZEX0A0.000;", "!ZE;", "!ZEY7Z0;"}), recorded_commands());
}

TEST_F(Records, AxisNumberThreeAndOthersForceNothing) {
    for (int32_t axis : {3, 5, -1, 8}) {
        record_force_axis(axis);
    }
    record_motion(0, 0, 0, 0);

    EXPECT_EQ(Texts{"!ZE;"}, recorded_commands());
}

TEST_F(Records, SetLastSentChangesOnlyTheMaskedAxes) {
    // Mask 0x5 has bits 0 and 2 set, so 10 and 30 are stored and the 20 and 40 for Y and A are
    // ignored. Those two still count as 0 and are sent by the next motion.
    record_set_last_sent(0x5, 10, 20, 30, 40);  // X and Z
    record_motion(10, 20, 30, 40);

    EXPECT_EQ(Texts{"!ZEY20A0.040;"}, recorded_commands());
}

TEST_F(Records, ResetTakesTheMachinePositionAndDropsForcedAxes) {
    // Both settings are made before the reset so that it has something to undo. If the forced axis
    // survived, the first motion would carry an axis instead of giving a bare !ZE.
    record_force_axis(1);
    record_set_mode_byte(12);

    record_reset(1000, 2000, 3000, 4000);
    record_motion(1000, 2000, 3000, 4000);
    record_motion(1000, 2001, 3000, 4000);

    EXPECT_EQ(0, record_get_mode_byte());
    EXPECT_EQ((Texts{"!ZE;", "!ZEY2001;"}), recorded_commands());
}

std::string decode(std::vector<uint8_t> record) {
    std::array<char, kOutputTextSize> text;
    // The text is cut by the returned length and not by a terminator. Length 0 gives the empty
    // string that the tests for missing text expect.
    const size_t length = output_decode(record, text);
    return std::string(text.data(), length);
}

// A motion record is the kind byte, four bytes for each axis in its mask and a closing mode byte.
// 0x00002EE0 is 12000 and 0xFFFFFFFE is -2; the speed 0x0001D4C0 is 120000, or 2.000 after
// division by 60000.
TEST(OutputDecode, ReadsBigEndianFields) {
    EXPECT_EQ("!ZEY12000;", decode({0x02, 0x00, 0x00, 0x2E, 0xE0, 0x00}));
    EXPECT_EQ("!ZEX-2;", decode({0x01, 0xFF, 0xFF, 0xFF, 0xFE, 0x00}));
    EXPECT_EQ("!VZ2.000;", decode({0x81, 0x00, 0x01, 0xD4, 0xC0}));
    EXPECT_EQ("!SL65534;", decode({0x89, 0xFF, 0xFE}));
    EXPECT_EQ("!PS;", decode({0x89, 0xFF, 0xFF}));
    EXPECT_EQ("SP255;\r", decode({0x8B, 0xFF}));
}

std::vector<uint8_t> big_endian_record(uint8_t kind, int32_t value) {
    // Shifting the unsigned form gives the two's complement bytes of a negative value: -1 becomes
    // four bytes of 0xFF.
    const auto u = static_cast<uint32_t>(value);
    return {kind, static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

// Speeds and angles are written as printf's "%.3f" writes them, ties and extremes included.
TEST(OutputDecode, ThreeDecimalsAreThoseOfPrintf) {
    // 30, 90 and 150 divided by 60000 are 0.0005, 0.0015 and 0.0025, halfway between two third
    // decimals. There the nearest double decides which way printf rounds, and the decoder must go
    // the same way.
    std::vector<int32_t> values = {INT32_MIN, INT32_MAX, -1, 1, 30, 90, 150, -30, -90};
    for (int32_t v = -200000; v <= 200000; v += 7) {
        values.push_back(v);
    }
    // The last value taken is 581130733. The next, 1743392200, ends the loop and still fits in 32
    // bits, so the step does not overflow.
    for (int32_t v = 1; v < 1 << 30; v = v * 3 + 1) {
        values.push_back(v);
        values.push_back(-v);
    }
    char expected[64];
    for (const int32_t v : values) {
        std::snprintf(expected, sizeof expected, "!VZ%.3f;", v / 60000.0);
        // ASSERT stops at the first difference; with tens of thousands of values, EXPECT could
        // flood the output.
        ASSERT_EQ(expected, decode(big_endian_record(0x80, v))) << v;
        std::snprintf(expected, sizeof expected, "!ZEA%.3f;", v * 0.001);
        std::vector<uint8_t> motion = big_endian_record(0x08, v);  // A only
        motion.push_back(0x00);                                    // the mode byte
        ASSERT_EQ(expected, decode(motion)) << v;
    }
}

TEST(OutputDecode, MotionKindTakesItsAxisMaskFromTheLowFourBits) {
    // 0x10 has no axis bit set, so its second byte is already the mode byte. 0x78 has only bit 3
    // set, which is A, and 0x3E8 is 1000, written as 1.000.
    EXPECT_EQ("!ZE;", decode({0x10, 0x00}));
    EXPECT_EQ("!ZEA1.000;", decode({0x78, 0x00, 0x00, 0x03, 0xE8, 0x00}));
}

TEST(OutputDecode, KindsWithoutTextGiveNothing) {
    for (uint8_t kind : {0x84, 0x87, 0x8A, 0x8C, 0x8D, 0xBB, 0xBD, 0xBE, 0xFF}) {
        // Twenty bytes are more than enough for four axes and a mode byte, so the empty text comes
        // from the kind and not from a short record.
        EXPECT_EQ("", decode({kind, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
            << int{kind};
    }
}

TEST(OutputDecode, RecordShorterThanItsFieldsGivesNothing) {
    EXPECT_EQ("", decode({}));
    // Mask 0x0F calls for four axes of four bytes, but only two follow. Nothing is written, not
    // even the axes that are complete.
    EXPECT_EQ("", decode({0x0F, 0, 0, 0, 1, 0, 0, 0, 2}));
    EXPECT_EQ("", decode({0x80, 0x00, 0x01}));
    EXPECT_EQ("", decode({0x88}));
    EXPECT_EQ("", decode({0x89, 0xFF}));
    EXPECT_EQ("", decode({0x8B}));
    EXPECT_EQ("", decode({0xBC, 'G'}));
}

// Numbers keep their decimal point under a locale that writes a decimal comma.
TEST_F(Records, TextsUseTheDecimalPointUnderAGermanLocale) {
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"))
        << "locale de_DE.UTF-8 missing: run scripts/setup-debian.sh";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.3f", 1.5);
    // Proves that printf really writes a comma here; otherwise the texts below would pass without
    // testing anything.
    ASSERT_STREQ("1,500", probe);

    record_value(3, 100000);
    record_motion(0, 0, 0, 90500);
    // The locale holds for the whole process, so it is set back before the checks and before later
    // tests format numbers.
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ((Texts{"!VZ1.667;", "!ZEA90.500;"}), recorded_commands());
}

}  // namespace

// The NC block reader: texts to word values, presence flags and error codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "blocks.h"
#include "frame.h"
#include "gcode_tables.h"
#include "input.h"
#include "nc_block.h"
#include "params.h"
#include "tokens.h"
#include "tolvex.h"

namespace {

using namespace tolvex;

// TOLVEX_GetError in NC mode for the internal codes 0, 1, 4 and 8.
constexpr int kNoError = 17;
constexpr int kRange = 20;
constexpr int kNoNumber = 22;
constexpr int kNotAccepted = 23;

// Error codes below are those of NC mode.
void fresh_reader() {
    // Selecting the language takes a full reset, so it is done only while the input language is
    // still 0; later calls just clear the reader's own state.
    if (input_language() == 0) {
        TOLVEX_SetParameter(1008, 1);
        TOLVEX_Reset(2);
    }
    // Tokens, pushed-back input, the error, the letter set, units and the cycle code live outside
    // nc_block and outlast a read, so each is put back here. The current tool is not among them: a
    // test that depends on it sets it itself.
    nc_token_reset();
    input_pushback_reset();
    error_clear();
    nc_letter_set_select(0);
    nc_units_set(1);
    nc_cycle_code_set(kNoCannedCycle);
    param_set(PARAM_BLOCK_SKIP_OFF, 0);
}

// Feeds one text to the reader and returns the words of its first block. Nothing is reset here, so
// errors, units and the tool carry over from one call to the next within a test; that is what lets
// a test look at effects across blocks.
nc_block read_block(const char* text) {
    input_text_begin(text);
    nc_block block;
    nc_read_block(block);
    return block;
}

// One row of the table: the text to read, a check on the resulting block, and the code
// TOLVEX_GetError must give afterwards. The name becomes part of the test name, so it must be
// unique and hold only letters and digits.
struct BlockCase {
    const char* name;
    std::string text;
    std::function<void(const nc_block&)> check;
    int convert_error;
};

// Lets googletest print a failing row by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BlockCase& c) {
    return out << c.name;
}

class BlockTable : public testing::TestWithParam<BlockCase> {
protected:
    void SetUp() override { fresh_reader(); }
};

TEST_P(BlockTable, ReadsTheWords) {
    const nc_block block = read_block(GetParam().text.c_str());

    GetParam().check(block);
    EXPECT_EQ(GetParam().convert_error, TOLVEX_GetError());
}

// Demands that exactly the listed words are present: each listed one must be set and each other
// one clear, so a value stored under the wrong word fails too. An empty list means no word at all.
// G codes are not words here; they are read through code(), which is why "G01 X10. Y20." lists
// just X and Y.
void only(const nc_block& block, std::initializer_list<NcWord> words) {
    for (int w = 0; w < kWordCount; ++w) {
        const bool expected = std::find(words.begin(), words.end(), w) != words.end();
        EXPECT_EQ(expected, block.has(static_cast<NcWord>(w))) << "word " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, BlockTable,
    testing::Values(
        BlockCase{"MotionAndAxes", "G01 X10. Y20.\r",
                  [](const nc_block& b) {
                      EXPECT_EQ(kMotionG01, b.code(kGroupMotion));
                      // With a decimal point, a position is in millimetres and stored in
                      // thousandths: 10. becomes 10000.
                      EXPECT_FLOAT_EQ(10000.0f, b.x);
                      EXPECT_FLOAT_EQ(20000.0f, b.y);
                      only(b, {kWordX, kWordY});
                  },
                  kNoError},
        BlockCase{"LowerCase", "g01 x5.\r",
                  [](const nc_block& b) {
                      EXPECT_EQ(kMotionG01, b.code(kGroupMotion));
                      EXPECT_FLOAT_EQ(5000.0f, b.x);
                  },
                  kNoError},
        BlockCase{"DwellP", "G04 P500\r",
                  [](const nc_block& b) {
                      EXPECT_EQ(4, b.code(kGroupNonModal));
                      // P is a plain integer here, so no scale is applied to 500.
                      EXPECT_EQ(500, b.p);
                      only(b, {kWordP});
                  },
                  kNoError},
        BlockCase{"XBeforeG04IsTheDwell", "X2. G04\r",
                  [](const nc_block& b) {
                      // The G04 comes after the X and still decides its meaning, so the role of a
                      // word depends on the whole block, not on the order in it. The ordinary X
                      // must stay clear.
                      EXPECT_FLOAT_EQ(2000.0f, b.dwell_x);
                      only(b, {kWordDwellX});
                  },
                  kNoError},
        BlockCase{"XAfterG04IsTheDwell", "G04 X1.5\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(1500.0f, b.dwell_x);
                      only(b, {kWordDwellX});
                  },
                  kNoError},
        BlockCase{"ProgramNumber", "O123\r", [](const nc_block& b) { only(b, {}); }, kNoError},
        BlockCase{"SequenceNumberLimit", "N9999\r", [](const nc_block&) {}, kNoError},
        BlockCase{"SequenceNumberAbove", "N12345\r", [](const nc_block&) {}, kRange},
        BlockCase{"GAbove99", "G100\r",
                  [](const nc_block& b) { EXPECT_EQ(0, b.code(kGroupMotion)); }, kNotAccepted},
        BlockCase{"MAbove99", "M100\r", [](const nc_block& b) { only(b, {}); }, kNotAccepted},
        BlockCase{"MWithoutAction", "M50\r",
                  [](const nc_block& b) {
                      // M50 is accepted and marks the word, yet raises none of the action flags;
                      // M100 above leaves no word behind.
                      only(b, {kWordM});
                      for (int f = 0; f < kMFlagCount; ++f) {
                          EXPECT_FALSE(b.m_flag(static_cast<NcMFlag>(f)));
                      }
                  },
                  kNoError},
        BlockCase{"QWithoutCycleIsDropped", "Q5\r", [](const nc_block& b) { only(b, {}); },
                  kNoError},
        BlockCase{"QInACycle", "G81 Q5\r",
                  [](const nc_block& b) {
                      // The same Q5 that is dropped in the row above is kept once G81 is in the
                      // block. Without a point it stays 5, not 5000.
                      EXPECT_FLOAT_EQ(5.0f, b.cycle_q);
                      only(b, {kWordCycleQ});
                  },
                  kNoError},
        BlockCase{"CycleWords", "G81 X1. R2. Q3. K4 P5 F6. I7.\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(1000.0f, b.x);
                      EXPECT_FLOAT_EQ(2000.0f, b.r);
                      EXPECT_FLOAT_EQ(3000.0f, b.cycle_q);
                      EXPECT_EQ(4, b.cycle_k);
                      EXPECT_EQ(5, b.p);
                      // F is not scaled like the axes: 6. stays 6 while X1. becomes 1000. K and P
                      // are taken as integers.
                      EXPECT_FLOAT_EQ(6.0f, b.f);
                      EXPECT_FLOAT_EQ(7000.0f, b.i);
                      only(b, {kWordX, kWordR, kWordCycleQ, kWordCycleK, kWordP, kWordF, kWordI});
                  },
                  kNoError},
        BlockCase{"DataSettingWords", "G10 L2 P1 X10. A5. B1. R2.5\r",
                  [](const nc_block& b) {
                      EXPECT_EQ(2, b.l);
                      EXPECT_EQ(1, b.p);
                      // In a G10 block X, A and R go to fields of their own, while B keeps its
                      // ordinary one.
                      EXPECT_FLOAT_EQ(10000.0f, b.alt_x);
                      EXPECT_FLOAT_EQ(5000.0f, b.alt_a);
                      EXPECT_FLOAT_EQ(1000.0f, b.b);
                      EXPECT_FLOAT_EQ(2500.0f, b.g10_r);
                      only(b, {kWordL, kWordP, kWordAltX, kWordAltA, kWordB, kWordG10R});
                  },
                  kNoError},
        BlockCase{"CoordinateSettingWords", "G92 X1. Z3. A2.\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(1000.0f, b.alt_x);
                      EXPECT_FLOAT_EQ(3000.0f, b.alt_z);
                      EXPECT_FLOAT_EQ(2000.0f, b.alt_a);
                      only(b, {kWordAltX, kWordAltZ, kWordAltA});
                  },
                  kNoError},
        BlockCase{"ScalingWords", "G51 X1. P2.\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(1000.0f, b.alt_x);
                      // The factor keeps its value, 2. giving 2.0, and goes to real_p; the integer
                      // p stays unset.
                      EXPECT_FLOAT_EQ(2.0f, b.real_p);
                      only(b, {kWordAltX, kWordRealP});
                  },
                  kNoError},
        BlockCase{"CornerWords", "G39 I1. X2. J3.\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(1000.0f, b.g39_i);
                      EXPECT_FLOAT_EQ(3000.0f, b.g39_j);
                      EXPECT_FLOAT_EQ(2000.0f, b.alt_x);
                      only(b, {kWordG39I, kWordG39J, kWordAltX});
                  },
                  kNoError},
        BlockCase{"ReferenceWords", "G28 Z3.\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(3000.0f, b.alt_z);
                      only(b, {kWordAltZ});
                  },
                  kNoError},
        BlockCase{"OffsetNumbers", "G43 H2 Z1. G41 D16\r",
                  [](const nc_block& b) {
                      EXPECT_EQ(2, b.h);
                      EXPECT_EQ(16, b.d);
                      // G43 leaves Z an ordinary axis word, unlike G28 or G92, which send it to
                      // alt_z. Two G codes and their offset numbers fit in one block.
                      EXPECT_FLOAT_EQ(1000.0f, b.z);
                      only(b, {kWordH, kWordD, kWordZ});
                  },
                  kNoError},
        BlockCase{"DAbove16", "D17\r", [](const nc_block& b) { only(b, {}); }, kRange},
        BlockCase{"HAbove8", "H9\r", [](const nc_block& b) { only(b, {}); }, kRange},
        BlockCase{"IntegerWordsAndDroppedLetters", "S1000 P-5 E5 U1 V2 W3\r",
                  [](const nc_block& b) {
                      // E, U, V and W vanish together with their numbers and raise no error. P may
                      // be negative.
                      EXPECT_EQ(1000, b.s);
                      EXPECT_EQ(-5, b.p);
                      only(b, {kWordS, kWordP});
                  },
                  kNoError},
        BlockCase{"ROutOfRangeIsStored", "R134217.8\r",
                  [](const nc_block& b) {
                      // The range error does not hold the value back: 134217.8 x 1000 is stored
                      // and the word is marked. D17 and H9 above differ, as they report the same
                      // error but leave no word.
                      EXPECT_FLOAT_EQ(134217800.0f, b.r);
                      only(b, {kWordR});
                  },
                  kRange},
        BlockCase{"XOutOfRangeIsStored", "X8388.608\r",
                  [](const nc_block& b) {
                      EXPECT_FLOAT_EQ(8388608.0f, b.x);
                      only(b, {kWordX});
                  },
                  kRange},
        BlockCase{"SemicolonIsSkipped", "X10.;\r", [](const nc_block& b) { only(b, {kWordX}); },
                  kNoError},
        BlockCase{"SkippedCharacters", "X1.%&'*,;<=>?@)\r",
                  [](const nc_block& b) { only(b, {kWordX}); }, kNoError},
        BlockCase{"ExclamationMark", "X10.!\r", [](const nc_block& b) { only(b, {kWordX}); },
                  kNotAccepted},
        BlockCase{"NumberWithoutLetter", "5 X1.\r", [](const nc_block& b) { only(b, {kWordX}); },
                  kNotAccepted},
        // Without a number the handler fails and takes the letter after it: the number then
        // has no letter, and nothing is stored.
        BlockCase{"LetterWithoutNumber", "XY5\r", [](const nc_block& b) { only(b, {}); },
                  kNoNumber},
        // A line end read in place of the number still ends the block: Y5 of the same text
        // is not read into it.
        BlockCase{"LetterWithoutNumberBeforeTheLineEnd", "G01 XY\r5.\r",
                  [](const nc_block& b) { only(b, {}); }, kNoNumber},
        // L outside G10 takes no number; 33112 packs as 0x58 0x81, an X and a header, which
        // must not be read as a word.
        BlockCase{"NumberOfARejectedLetterIsDropped", "L33112 Y5.\r",
                  [](const nc_block& b) {
                      // Reading goes on after the rejected L, so Y5. is stored as 5000 while the
                      // error stays recorded.
                      EXPECT_FLOAT_EQ(5000.0f, b.y);
                      only(b, {kWordY});
                  },
                  kNotAccepted},
        BlockCase{"BlockDelete", "X1. /Y2. 5 !\r", [](const nc_block& b) { only(b, {kWordX}); },
                  kNoError},
        BlockCase{"TextEndEndsTheBlock", "X5",
                  [](const nc_block& b) {
                      // No line end follows, and the number is still completed and stored: 5
                      // without a point is 5.
                      EXPECT_FLOAT_EQ(5.0f, b.x);
                      only(b, {kWordX});
                  },
                  kNoError},
        BlockCase{"OpenCommentEndsAtTheTextEnd", "(X5\r", [](const nc_block& b) { only(b, {}); },
                  kNoError},
        BlockCase{"DeletedBlockEndsAtTheTextEnd", "/X5", [](const nc_block& b) { only(b, {}); },
                  kNoError}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

class BlockChar : public testing::TestWithParam<char> {
protected:
    void SetUp() override { fresh_reader(); }
};

TEST_P(BlockChar, NoWordTakesIt) {
    // The character stands behind a finished X1., so the word must already be stored when the
    // character is refused.
    const std::string text = std::string("X1.") + GetParam() + "\r";

    const nc_block block = read_block(text.c_str());

    EXPECT_TRUE(block.has(kWordX));
    EXPECT_EQ(kNotAccepted, TOLVEX_GetError());
}

INSTANTIATE_TEST_SUITE_P(Characters, BlockChar,
                         testing::Values('!', '"', '#', '$', '+', ':', '[', '\\', ']', '^', '_',
                                         '`', '{', '|', '}', '~', '\x7f'));

// Resets after each test as well, because these tests change the units and the block skip
// parameter, which are global and would otherwise reach later tests.
class BlockReader : public testing::Test {
protected:
    void SetUp() override { fresh_reader(); }
    void TearDown() override { fresh_reader(); }
};

TEST_F(BlockReader, SlashIsIgnoredWhenBlockSkipIsOff) {
    // The parameter switches block skip off, so 1 makes the slash have no effect and 0, set by
    // fresh_reader, makes it drop what follows.
    param_set(PARAM_BLOCK_SKIP_OFF, 1);

    const nc_block block = read_block("/X10.\r");

    EXPECT_FLOAT_EQ(10000.0f, block.x);
    EXPECT_EQ(kNoError, TOLVEX_GetError());
}

TEST_F(BlockReader, SlashDropsTheRestOfTheBlock) {
    const nc_block block = read_block("/X10.\r");

    EXPECT_FALSE(block.has(kWordX));
}

TEST_F(BlockReader, UnderInchesAnglesAndDwellKeepTheMillimetreScale) {
    nc_units_set(0);

    const nc_block block = read_block("A90. X1.\r");
    const nc_block dwell = read_block("G04 X1.\r");

    EXPECT_FLOAT_EQ(90000.0f, block.a);
    // Only the length is converted: 1 inch is 25.4 mm, so 25400, while 90 degrees gives 90000 and
    // a dwell of 1 gives 1000.
    EXPECT_FLOAT_EQ(25400.0f, block.x);
    EXPECT_FLOAT_EQ(1000.0f, dwell.dwell_x);
    // Reading the angle and the dwell must leave the inch setting in force for the blocks after
    // them.
    EXPECT_FALSE(nc_units_is_mm());
}

TEST_F(BlockReader, ToolWordChangesTheToolAtOnce) {
    nc_current_tool_set(2);

    const nc_block rejected = read_block("T9\r");
    // The tool is changed during the read itself, so a refused number must leave the old tool in
    // place: T9 keeps 2, T3 then gives 3.
    EXPECT_EQ(2, nc_current_tool());
    EXPECT_FALSE(rejected.has(kWordT));
    EXPECT_EQ(kRange, TOLVEX_GetError());

    const nc_block accepted = read_block("T3\r");
    EXPECT_EQ(3, nc_current_tool());
    EXPECT_TRUE(accepted.has(kWordT));
}

TEST_F(BlockReader, TwoErrorsKeepTheFirst) {
    // X has no number, which is recorded first; G100 later in the block would give kNotAccepted
    // and must not replace it.
    read_block("X Y5. G100\r");

    EXPECT_EQ(kNoNumber, TOLVEX_GetError());
}

TEST_F(BlockReader, LetterSetEndsWithTheBlock) {
    read_block("G81 X1.\r");
    // G81 selects a letter set in which Q is a word. It must be back to 0 when the block ends, or
    // the lone Q5 below would be stored as a cycle word.
    EXPECT_EQ(0, nc_letter_set_kind());

    const nc_block next = read_block("Q5\r");

    EXPECT_FALSE(next.has(kWordCycleQ));
}

struct DecimalCase {
    int mode;
    float x;
    float f;
};

std::ostream& operator<<(std::ostream& out, const DecimalCase& c) {
    return out << "mode " << c.mode;
}

class DecimalPointMode : public testing::TestWithParam<DecimalCase> {
protected:
    void SetUp() override {
        fresh_reader();
        // Comes after fresh_reader, whose full reset could bring in another mode. Each case thus
        // starts from mode 0, which the first read of the test relies on.
        nc_decimal_point_mode_set(0);
        nc_decimal_point_bits_update();
    }
    void TearDown() override { TOLVEX_SetParameter(3045, 0); }
};

// Words without a point: whole units, or least increments (thousandths of a millimetre).
TEST_P(DecimalPointMode, TakesEffectAtTheNextFullReset) {
    TOLVEX_SetParameter(3045, GetParam().mode);
    // The new mode is stored but not yet in force, so this block still reads as in mode 0 whatever
    // the parameter: X10 is 10 and F100 is 0.1.
    const nc_block before = read_block("X10 F100\r");
    EXPECT_FLOAT_EQ(10.0f, before.x);
    EXPECT_FLOAT_EQ(0.1f, before.f);

    TOLVEX_Reset(2);
    const nc_block after = read_block("X10 F100 R2\r");

    EXPECT_FLOAT_EQ(GetParam().x, after.x);
    EXPECT_FLOAT_EQ(GetParam().f, after.f);
    // R2 is a fifth of X10, so it must be a fifth of the X value in each mode: 2 beside 10, or
    // 2000 beside 10000.
    EXPECT_FLOAT_EQ(GetParam().x / 5.0f, after.r);  // R follows the axis words
}

// X and F switch separately: mode 1 takes both as whole units, 2 only F, 3 only X, and 4 reads
// like 0. As whole units X10 is 10000 and F100 is 100.
INSTANTIATE_TEST_SUITE_P(Modes, DecimalPointMode,
                         testing::Values(DecimalCase{0, 10.0f, 0.1f},
                                         DecimalCase{1, 10000.0f, 100.0f},
                                         DecimalCase{2, 10.0f, 100.0f},
                                         DecimalCase{3, 10000.0f, 0.1f},
                                         DecimalCase{4, 10.0f, 0.1f}));

}  // namespace

// NC tokens: texts to token sequences, and the number readers' scaling, ranges and errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frame.h"
#include "gcode_tables.h"
#include "input.h"
#include "tokens.h"
#include "tolvex.h"

namespace {

using namespace tolvex;
using Tokens = std::vector<int32_t>;

constexpr int32_t kCr = '\r';

// Error codes below are those of NC mode.
void begin_text(const char* text) {
    // The parameter is set before the reset, and both are skipped once the language no longer
    // reads 0.
    if (input_language() == 0) {
        TOLVEX_SetParameter(1008, 1);
        TOLVEX_Reset(2);
    }
    // Token state, pushed-back values and the error are cleared before the new text starts. A
    // letter held from an earlier line would otherwise come out first, and TOLVEX_GetError could
    // report an older error.
    nc_token_reset();
    input_pushback_reset();
    error_clear();
    input_text_begin(text);
}

// The tokens of one line, up to its line end; a number's value bytes are taken with it, so a
// value byte equal to CR does not end the line.
Tokens token_line(const char* text) {
    begin_text(text);
    Tokens out;
    // The bound ends the test with a wrong token list, instead of hanging, if a line end never
    // comes.
    for (int guard = 0; guard < 64; ++guard) {
        const int32_t t = nc_token_get();
        out.push_back(t);
        // A number header has bit 0x80 set and bit 0x40 clear; an overflow header such as 0xC7 has
        // both and no value bytes. Bits 4 and 5 hold the count of value bytes less one: 0xA6 gives
        // 2, so three bytes follow.
        if (t >= 0x80 && t <= 0xFF && (t & 0x40) == 0) {
            for (int i = 0; i <= ((t >> 4) & 0x3); ++i) {
                out.push_back(nc_token_get());
            }
        } else if (t == '\r' || t == '\n') {
            break;
        }
    }
    return out;
}

struct TokenCase {
    const char* name;
    std::string text;
    Tokens tokens;
};

std::ostream& operator<<(std::ostream& out, const TokenCase& c) {
    return out << c.name;
}

class TokenTable : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, YieldsTheTokens) {
    EXPECT_EQ(GetParam().tokens, token_line(GetParam().text.c_str()));
}

// In a header, bit 3 is the sign and the low three bits are 0 without a point, otherwise one more
// than the number of decimals. Value bytes come lowest first. 12.5 is 0x82 0x7D, or 125 with one
// decimal; 1.123456 is 0xA6 with 0x01B6DA, or 112346 with five. A letter without a number comes
// after the blank that follows it, as in "X Y5".
INSTANTIATE_TEST_SUITE_P(
    Texts, TokenTable,
    testing::Values(
        TokenCase{"LetterAndPointNumber", "X12.5\r", {'X', 0x82, 0x7D, kCr}},
        TokenCase{"LowerCaseLetter", "x5\r", {'X', 0x80, 0x05, kCr}},
        TokenCase{"Negative", "X-5\r", {'X', 0x88, 0x05, kCr}},
        TokenCase{"MinusAlone", "-\r", {0, 0x88, 0x00, kCr}},
        TokenCase{
            "BlankThenLetterAloneThenLetterWithNumber", "X Y5\r", {' ', 'X', 'Y', 0x80, 0x05, kCr}},
        TokenCase{"CommentRemoved", "(comment)X5\r", {'X', 0x80, 0x05, kCr}},
        TokenCase{"CloseParenthesisOutsideComment", ")X5\r", {')', 'X', 0x80, 0x05, kCr}},
        // The CR inside the open comment is dropped; the end of the text ends the line.
        TokenCase{"OpenCommentRunsToTheEndOfTheText", "(X5\r", {kCr}},
        TokenCase{"CrAfterTabIsKept",
                  "G01 X12.\t\rY1\r",
                  {'G', 0x80, 0x01, ' ', 'X', 0x81, 0x0C, '\t', kCr}},
        TokenCase{"TwoByteValue", "X256\r", {'X', 0x90, 0x00, 0x01, kCr}},
        TokenCase{"OneByteMaximum", "X255\r", {'X', 0x80, 0xFF, kCr}},
        TokenCase{"ThreeByteValue", "X65536\r", {'X', 0xA0, 0x00, 0x00, 0x01, kCr}},
        TokenCase{"FourByteValue", "X16777216\r", {'X', 0xB0, 0x00, 0x00, 0x00, 0x01, kCr}},
        TokenCase{
            "TenDigitsWithoutOverflow", "1234567890\r", {0, 0xB0, 0xD2, 0x02, 0x96, 0x49, kCr}},
        TokenCase{"Overflow", "2500000000\r", {0, 0xC7, kCr}},
        // 1.123456 is kept to five decimals: 1.12346.
        TokenCase{"SixDecimalsRoundUp", "X1.123456\r", {'X', 0xA6, 0xDA, 0xB6, 0x01, kCr}},
        TokenCase{"SevenDecimalsRoundDown", "X1.1234549\r", {'X', 0xA6, 0xD9, 0xB6, 0x01, kCr}},
        TokenCase{
            "ManyDecimalsDoNotOverflow", "X1.12345678901234\r", {'X', 0xA6, 0xDA, 0xB6, 0x01, kCr}},
        // Bytes 0x80-0xFF count as control characters and never become number headers.
        TokenCase{"HighByteBetweenLetterAndNumber",
                  "X\xE4"
                  "5\r",
                  {'X', 0x80, 0x05, kCr}},
        TokenCase{"HighByteEndsANumber", "X1\xE4\r", {'X', 0x80, 0x01, kCr}},
        TokenCase{"TextEndEndsTheLine", "X5", {'X', 0x80, 0x05, kCr}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(Tokens, CrLfYieldsOneCr) {
    EXPECT_EQ((Tokens{'G', 0x80, 0x01, kCr, 'X', 0x80, 0x02, kCr}), [] {
        begin_text("G1\r\nX2\r");
        Tokens out;
        // Eight tokens are read across both lines, since token_line would stop at the first CR. A
        // second line end made from the LF would push X out of its place.
        for (int i = 0; i < 8; ++i) {
            out.push_back(nc_token_get());
        }
        return out;
    }());
}

TEST(Tokens, LetterAtLineEndIsPutBeforeTheNextLine) {
    EXPECT_EQ((Tokens{'G', 0x80, 0x01, ' ', kCr}), token_line("G01 X\r"));

    // begin_text is not used here: its resets would drop the X that is still held from the line
    // before.
    input_text_begin("Y5\r");
    EXPECT_EQ('X', nc_token_get());
    EXPECT_EQ('Y', nc_token_get());
    EXPECT_EQ(0x80, nc_token_get());
}

TEST(Tokens, SkipNumberDropsTheValueBytes) {
    begin_text("X70000 Y1\r");
    EXPECT_EQ('X', nc_token_get());
    const int32_t header = nc_token_get();
    // 70000 is 0x11170 and needs three value bytes, hence 0xA0.
    ASSERT_EQ(0xA0, header);

    // The skip returns the token after the value bytes, so the blank is already taken and Y is
    // next.
    EXPECT_EQ(' ', nc_token_skip_number(header));
    EXPECT_EQ('Y', nc_token_get());
}

TEST(Tokens, SkipNumberOfAnOverflowHeaderTakesNoByte) {
    begin_text("X2500000000 Y1\r");
    EXPECT_EQ('X', nc_token_get());

    // The header is 0xC7, whose bits 4 and 5 would stand for one value byte in an ordinary number.
    // Taking one here would swallow the blank and return Y.
    EXPECT_EQ(' ', nc_token_skip_number(nc_token_get()));
}

TEST(Tokens, PushedBackValueComesFirst) {
    begin_text("X1\r");
    // Pushed back after begin_text, because begin_text empties the pushback.
    input_ungetc('\r');

    EXPECT_EQ(kCr, nc_token_get());
    EXPECT_EQ('X', nc_token_get());
}

// A line's first token is its letter (or the 0 token of a number without one); the number
// follows.
struct RealCase {
    const char* name;
    std::string text;
    // 0 turns the range test off. 23 bits allow -8388608 to 8388607. With 27 bits 134217728 still
    // passes; as a float it is also what 134217727 rounds to.
    int range_bits;
    NcUnitFormat format;
    bool mm;
    float value;
    int convert_error;  // TOLVEX_GetError: 17 none, 20 range
};

std::ostream& operator<<(std::ostream& out, const RealCase& c) {
    return out << c.name;
}

class RealRead : public testing::TestWithParam<RealCase> {
protected:
    // The unit setting outlives the test, so millimetres are restored for the tests that follow.
    void TearDown() override { nc_units_set(1); }
};

TEST_P(RealRead, ScalesAndChecks) {
    const RealCase& c = GetParam();
    begin_text(c.text.c_str());
    nc_units_set(c.mm ? 1 : 0);
    // Takes the letter, so that the reader starts at the number header.
    nc_token_get();

    // No row expects -1, so a reader that leaves the value untouched is caught, even where 0 is
    // expected.
    float value = -1.0f;
    // A number that overflows or is out of range still counts as read and returns true; it shows
    // only in the error code. False is kept for a missing number.
    ASSERT_TRUE(nc_read_real_word(&value, c.range_bits, c.format));

    // The comparison allows a few float steps, since a scaled decimal such as 25400.254 has no
    // exact float.
    EXPECT_FLOAT_EQ(c.value, value);
    EXPECT_EQ(c.convert_error, TOLVEX_GetError());
}

constexpr auto kPlain = NcUnitFormat::kPlain;
constexpr auto kLeast = NcUnitFormat::kLeastIncrement;
constexpr auto kWhole = NcUnitFormat::kWholeUnit;

INSTANTIATE_TEST_SUITE_P(
    Numbers, RealRead,
    testing::Values(RealCase{"PointMmLeast", "X12.5\r", 23, kLeast, true, 12500.0f, 17},
                    RealCase{"PointMmWhole", "X12.5\r", 23, kWhole, true, 12500.0f, 17},
                    RealCase{"NoPointLeast", "X-5\r", 23, kLeast, true, -5.0f, 17},
                    RealCase{"NoPointWhole", "X-5\r", 23, kWhole, true, -5000.0f, 17},
                    RealCase{"Plain", "F100\r", 27, kPlain, true, 100.0f, 17},
                    RealCase{"PlainWithDecimals", "P2.25\r", 23, kPlain, true, 2.25f, 17},
                    RealCase{"SixDecimals", "X1.123456\r", 23, kLeast, true, 1123.46f, 17},
                    RealCase{"SevenDecimals", "X1.1234567\r", 23, kLeast, true, 1123.46f, 17},
                    RealCase{"FiveDecimals", "X0.00001\r", 23, kLeast, true, 0.01f, 17},
                    RealCase{"InchPoint", "X1.\r", 23, kLeast, false, 25400.0f, 17},
                    RealCase{"InchNoPointLeast", "X1\r", 23, kLeast, false, 2.54f, 17},
                    RealCase{"InchNoPointWhole", "X1\r", 23, kWhole, false, 25400.0f, 17},
                    RealCase{"InchFiveDecimals", "X1.00001\r", 23, kLeast, false, 25400.254f, 17},
                    RealCase{"Range23Top", "X8388.607\r", 23, kLeast, true, 8388607.0f, 17},
                    RealCase{"Range23Bottom", "X-8388.608\r", 23, kLeast, true, -8388608.0f, 17},
                    RealCase{"Range23Above", "X8388.608\r", 23, kLeast, true, 8388608.0f, 20},
                    RealCase{"Range27Top", "R134217.728\r", 27, kLeast, true, 134217728.0f, 17},
                    RealCase{"Range27Above", "R134217.8\r", 27, kLeast, true, 134217800.0f, 20},
                    RealCase{"NoRangeTest", "R134217.8\r", 0, kLeast, true, 134217800.0f, 17},
                    RealCase{"OverflowReadsZero", "X2500000000\r", 23, kLeast, true, 0.0f, 20}),
    [](const testing::TestParamInfo<RealCase>& info) { return info.param.name; });

struct IntCase {
    const char* name;
    std::string text;
    int32_t value;
    int convert_error;
};

std::ostream& operator<<(std::ostream& out, const IntCase& c) {
    return out << c.name;
}

class IntRead : public testing::TestWithParam<IntCase> {};

// The same steps as for real numbers, without units or a range argument; here too an overflow
// returns true and is reported through the error code.
TEST_P(IntRead, ScalesAndChecks) {
    begin_text(GetParam().text.c_str());
    nc_token_get();

    int32_t value = -1;
    ASSERT_TRUE(nc_read_int_word(&value));

    EXPECT_EQ(GetParam().value, value);
    EXPECT_EQ(GetParam().convert_error, TOLVEX_GetError());
}

// A point with no decimals changes nothing, so "5." is 5, but one decimal brings in a factor of
// 100: 1.5 gives 150 and 1.0 gives 100. G1 and G1.0 are therefore different numbers to the caller.
INSTANTIATE_TEST_SUITE_P(
    Numbers, IntRead,
    testing::Values(IntCase{"Whole", "P500\r", 500, 17}, IntCase{"PointOnly", "P5.\r", 5, 17},
                    IntCase{"OneDecimal", "G1.5\r", 150, 17},
                    IntCase{"G1Point0", "G1.0\r", 100, 17}, IntCase{"Negative", "P-12\r", -12, 17},
                    IntCase{"TenDigits", "P1234567890\r", 1234567890, 17},
                    IntCase{"Overflow", "P2500000000\r", 0, 20},
                    // The scaled value leaves the 32-bit range: held, error 1.
                    IntCase{"ScaledAbove", "P12345.6789\r", 2147483647, 20},
                    IntCase{"ScaledBelow", "P-12345.6789\r", -2147483647 - 1, 20}),
    [](const testing::TestParamInfo<IntCase>& info) { return info.param.name; });

// A failed read takes the token in its place: Y is gone and its number follows.
TEST(NumberRead, WithoutANumberFailsAndTakesTheTokenAfter) {
    begin_text("XY5\r");
    nc_token_get();

    float value = 0.0f;
    // The reader meets Y where a number header should be. It fails without setting an error, and
    // the header of Y's 5 is the next token.
    EXPECT_FALSE(nc_read_real_word(&value, 23, kLeast));

    EXPECT_EQ(0x80, nc_token_get());
    EXPECT_EQ(5, nc_token_get());
    EXPECT_EQ('\r', nc_token_get());
    EXPECT_EQ(17, TOLVEX_GetError());
}

// Of the tokens a failed read may take, a line end stays for the block reader.
TEST(NumberRead, WithoutANumberKeepsTheLineEnd) {
    // Y has no number and stands at the line end, so the CR comes before it, as in
    // LetterAtLineEndIsPutBeforeTheNextLine. Both reads below fail on that CR and must leave it,
    // or this line would run into the next.
    begin_text("XY\r");
    nc_token_get();

    int32_t integer = 0;
    EXPECT_FALSE(nc_read_int_word(&integer));
    float value = 0.0f;
    EXPECT_FALSE(nc_read_real_word(&value, 23, kLeast));

    EXPECT_EQ('\r', nc_token_get());
    EXPECT_EQ(17, TOLVEX_GetError());
}

}  // namespace

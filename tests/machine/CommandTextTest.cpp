/*
 * Checks command prefix matching, number reading, block cutting and read percentages against
 * inputs with known results.
 */
#include "machine/CommandText.h"

#include <string>

#include <gtest/gtest.h>

using namespace command_text;

TEST(CommandText, MatchesTheFirstPrefixOfTheTable) {
    // A prefix counts only at the start and in its exact case, so G53!ZEX1; and !co54; give -1.
    const std::pair<const char*, int> cases[] = {
        {"!ZZ;", 0}, {"!VZ2.000;", 1},     {"!MC0;", 2},    {"SP3;\r", 3},     {"SP", 3},
        {"SPX", 3},  {"!RD8000;!MC1;", 4}, {"!SL1000;", 5}, {"!CO54;", 6},     {"!TA;", 7},
        {"!TC;", 8}, {"!TL;", 9},          {"!PS;", 10},    {"!ZEX1000;", -1}, {"G53!ZEX1;", -1},
        {"S", -1},   {"!C", -1},           {"!co54;", -1},  {"", -1},
    };
    for (const auto& [text, index] : cases) {
        EXPECT_EQ(MatchCommandPrefix(text), index) << text;
    }
}

TEST(CommandText, ReadsTheNumberBehindAPrefix) {
    // A minus sign is skipped and the digits around it are joined: 5-7; reads as 57.
    const std::pair<const char*, int> cases[] = {
        {"55;", 55}, {"54;\n", 54}, {"-5;", 5}, {"5-7;", 57}, {";", 0}, {"", 0}, {"60", 60},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(ParseCommandNumber(text), number) << text;
    }
    // Digits beyond any command number do not overflow.
    EXPECT_GT(ParseCommandNumber("999999999999999999999;"), 0);
}

TEST(CommandText, CutsABlockAfterItsLastCommandEnd) {
    // The length includes the separator and line ends right behind it. With no separator the whole
    // block counts, 11 bytes for NOSEPARATOR.
    const std::pair<std::string, std::size_t> cases[] = {
        {"!ZEX1;!ZEY", 6}, {"PU0,0\nPD1", 6},   {"PU0,0\rPD1", 6},
        {"ABC;\r\n", 6},   {"NOSEPARATOR", 11}, {"", 0},
    };
    for (const auto& [block, length] : cases) {
        EXPECT_EQ(NativeBlockLength(block.data(), block.size()), length) << block;
    }
}

// 24,000,002 bytes × 100 lies beyond a 32-bit int.
TEST(CommandText, ReadPercentOfLargeAndEmptyFiles) {
    EXPECT_EQ(ReadPercent(0, 0), 0);
    EXPECT_EQ(ReadPercent(1, 3), 33);
    // 2,400,000,200 / 36,000,003 is about 66.67, and the fraction is dropped.
    EXPECT_EQ(ReadPercent(24000002, 36000003), 66);
    EXPECT_EQ(ReadPercent(36000003, 36000003), 100);
}

// The pen levels of "!PZ" as the move layer receives them: the offsets over the Z origin, each
// level held to the Z limits and to its side of the origin.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tolvex.h"
#include "z_levels.h"

namespace {

struct LevelCase {
    const char* name;
    std::vector<std::pair<int, int>> parameters;
    const char* text;
    int32_t pen_down;
    int32_t pen_up;
    int error;  // TOLVEX_GetError, 0 = none
};

std::ostream& operator<<(std::ostream& out, const LevelCase& c) {
    return out << c.name;
}

class PenLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(PenLevels, FollowTheOffsetsWithinTheirHolds) {
    TOLVEX_SetParameter(1008, 0);
    for (const auto& [id, value] : GetParam().parameters) {
        TOLVEX_SetParameter(id, value);
    }
    TOLVEX_Reset(2);

    TOLVEX_ExecConvert(GetParam().text);

    int32_t pen_down = 0;
    int32_t pen_up = 0;
    tolvex::z_levels_get(&pen_down, &pen_up);
    EXPECT_EQ(GetParam().pen_down, pen_down);
    EXPECT_EQ(GetParam().pen_up, pen_up);
    EXPECT_EQ(GetParam().error, (TOLVEX_GetStatus() & STATUS_ERROR) != 0 ? TOLVEX_GetError() : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PenLevels,
    testing::Values(
        LevelCase{"FromTheParameters", {{2007, 0}, {2008, 0}}, "!PZ;", 0, 0, 0},
        LevelCase{
            "ParametersAfterAnEarlierChange", {{2007, -200}, {2008, 3000}}, "!PZ;", -200, 3000, 0},
        LevelCase{"BothOffsets", {}, "!PZ-100,500;", -1000, 5000, 0},
        LevelCase{"PenDownOnlyKeepsThePenUpOffset", {{2008, 3000}}, "!PZ-100;", -1000, 3000, 0},
        LevelCase{"PenDownAboveTheOriginIsRefused", {{2007, -200}}, "!PZ10,20;", -200, 200, 19},
        LevelCase{"PenUpBelowTheOriginIsRefused", {}, "!PZ-100,-20;", -1000, 50000, 19},
        LevelCase{"OverTheZOrigin", {{2003, 10000}}, "!PZ-100,500;", 9000, 15000, 0},
        LevelCase{"HeldToTheZLimits", {}, "!PZ-99999,99999;", -500000, 50000, 0},
        LevelCase{"OriginAboveTheUpperLimit", {{2003, 60000}}, "!PZ0,0;", 50000, 50000, 0},
        LevelCase{"OneLetterAt", {{2000, 0}}, "@-100,500;", -1000, 5000, 0}));

// Parameters 2007 and 2008 set the levels at once; in native mode the pen goes to its new level.
TEST(PenLevelParameters, NotifierRereadsTheLevels) {
    TOLVEX_SetParameter(1008, 0);
    TOLVEX_Reset(2);

    TOLVEX_SetParameter(2007, -300);
    TOLVEX_SetParameter(2008, 700);

    int32_t pen_down = 0;
    int32_t pen_up = 0;
    tolvex::z_levels_get(&pen_down, &pen_up);
    EXPECT_EQ(-300, pen_down);
    EXPECT_EQ(700, pen_up);
}

}  // namespace

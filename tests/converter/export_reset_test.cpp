// The command texts of a full reset, through the exported calls of the built library.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tolvex_library.h"

namespace {

using Texts = std::vector<std::string>;

// Kept outside the tests because the callback is a plain function pointer and gets nothing but the
// text.
Texts commands;

// Copies the text, so the record does not depend on the caller's buffer after the call returns.
void record(const char* command) {
    commands.emplace_back(command);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ResetCase {
    const char* name;
    std::vector<std::pair<int, int>> parameters;
    Texts texts;
};

std::ostream& operator<<(std::ostream& out, const ResetCase& c) {
    return out << c.name;
}

class FullReset : public testing::TestWithParam<ResetCase> {};

TEST_P(FullReset, EmitsTheSpindleAndSpeedCommands) {
    // Set before the reset, which is the call that turns the parameters into commands.
    for (const auto& [id, value] : GetParam().parameters) {
        tolvex().SetParameter(id, value);
    }
    tolvex().SetCallback(&record);
    // Cleared last before the reset, so that the list holds the reset's own texts only.
    commands.clear();

    tolvex().Reset(2);

    EXPECT_EQ(GetParam().texts, commands);
    EXPECT_EQ(0, tolvex().GetStatus());
    // Detached so that later tests do not write into this list.
    tolvex().SetCallback(nullptr);
}

// The feed comes first, then the rapid speed, both in mm/min divided by 60: 120 gives 2.000 and
// 7500 gives 125.000. A feed of 9000 would be 150 mm/s but is held at the rapid speed, 125.
INSTANTIATE_TEST_SUITE_P(
    Parameters, FullReset,
    testing::Values(
        ResetCase{"Defaults", {}, {"!VZ2.000;", "!VZ125.000;"}},
        ResetCase{"SpindleStopped", {{1006, 0}}, {"!MC0;", "!VZ2.000;", "!VZ125.000;"}},
        ResetCase{"SpindleBelowZero", {{1006, -1}}, {"!MC0;", "!VZ2.000;", "!VZ125.000;"}},
        ResetCase{"NativeText", {{1008, 0}, {1006, 0}}, {"!MC0;", "!VZ2.000;", "!VZ125.000;"}},
        // 50 % of 600 mm/min is 5 mm/s; 10 % of 7500 mm/min is 12.5 mm/s.
        ResetCase{"Overrides", {{1012, 600}, {1015, 50}, {1014, 10}}, {"!VZ5.000;", "!VZ12.500;"}},
        ResetCase{"FeedAboveTheRapidSpeed", {{1012, 9000}}, {"!VZ125.000;", "!VZ125.000;"}},
        ResetCase{"FeedZero", {{1012, 0}}, {"!VZ0.000;", "!VZ125.000;"}},
        // Limits above the 16-bit speeds: the rapid speed is held at 32767 mm/min.
        ResetCase{
            "LimitsAbove16Bits", {{5000, 40000}, {5001, 40000}}, {"!VZ2.000;", "!VZ546.117;"}}),
    [](const testing::TestParamInfo<ResetCase>& info) { return info.param.name; });

// The callback is in place during the reset, so an empty list means that mode 4 sent nothing.
TEST(ModeFourReset, EmitsNothing) {
    tolvex().SetCallback(&record);
    commands.clear();

    tolvex().Reset(4);

    EXPECT_TRUE(commands.empty());
    tolvex().SetCallback(nullptr);
}

}  // namespace

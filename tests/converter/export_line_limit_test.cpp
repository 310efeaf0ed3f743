// One convert call emits at most a million commands: a line that asks for more (a peck cycle of
// thousandth pecks down the whole Z travel, a dash pattern of one unit across the work area) is
// cut there with the range error, and the next line converts as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tolvex_library.h"

namespace {

constexpr long kMostPerLine = 1'000'000;

long counted = 0;

void count(const char*) {
    ++counted;
}

struct LimitCase {
    const char* name;
    int input_language;              // parameter 1008
    std::vector<std::string> lines;  // the last one asks for too much
    std::string after;               // a line that still converts
    int error;                       // TOLVEX_GetError
};

class LineLimit : public testing::TestWithParam<LimitCase> {
protected:
    // The KT-316's work area, X and Y -650 to 650 and -400 to 400 mm, Z -155 to 155 mm.
    void SetUp() override {
        const int area[6][2] = {{20, -650000}, {21, -400000}, {22, -155000},
                                {26, 650000},  {27, 400000},  {28, 155000}};
        for (const auto& [id, value] : area) {
            set(id, value);
        }
        set(1008, GetParam().input_language);
        set(2000, 1);
    }

    void TearDown() override {
        tolvex().SetCallback(nullptr);
        for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it) {
            tolvex().SetParameter(it->first, it->second);
        }
        tolvex().Reset(2);
    }

    void set(int id, int value) {
        earlier_.emplace_back(id, tolvex().GetParameter(id));
        tolvex().SetParameter(id, value);
    }

    std::vector<std::pair<int, int>> earlier_;
};

TEST_P(LineLimit, CutsTheLineWithTheRangeError) {
    const LimitCase& c = GetParam();
    tolvex().SetCallback(&count);
    tolvex().Reset(2);
    for (size_t i = 0; i + 1 < c.lines.size(); ++i) {
        tolvex().ExecConvert((c.lines[i] + "\r").c_str());
    }
    ASSERT_EQ(0, tolvex().GetStatus() & STATUS_ERROR);

    counted = 0;
    tolvex().ExecConvert((c.lines.back() + "\r").c_str());

    EXPECT_EQ(kMostPerLine, counted);
    EXPECT_NE(0, tolvex().GetStatus() & STATUS_ERROR);
    EXPECT_EQ(c.error, tolvex().GetError());
    counted = 0;
    tolvex().ExecConvert((c.after + "\r").c_str());
    EXPECT_GE(counted, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineLimit,
                         testing::Values(LimitCase{"PecksOfAThousandthDownTheZTravel",
                                                   1,
                                                   {"G90 G00 Z150.", "G83 Z-150. R150. Q0.001"},
                                                   "G80 G00 X10.",
                                                   20},
                                         LimitCase{"DashesOfOneUnitAcrossTheWorkArea",
                                                   0,
                                                   {"IN;", "LT2,0,1;", "PA-65000,0;", "PD65000,0;"},
                                                   "PU0,0;",
                                                   19}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

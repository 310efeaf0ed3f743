// One convert call emits at most a million commands, and every loop that can emit stops there:
// a line of a few bytes that asks for millions of steps (ticks, dashes, fill lines, pecks,
// repeats, arc steps, label strokes) ends with the range error soon after its millionth
// command. Each record the converter still makes after that runs the host's pump, so the pumps
// of the call tell how far its loops went on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "recording_callback.h"
#include "tolvex.h"

namespace {

constexpr int kMostPerLine = 1'000'000;
// Records a loop may still make after the cap before it tests it again (a tick's three moves,
// the end of a label), far below the millions of a loop that runs on.
constexpr int kRecordsAfterTheCap = 64;

int counted = 0;

void count(const char*) {
    ++counted;
}

struct CapCase {
    const char* name;
    std::vector<std::pair<int, int>> params;
    std::vector<std::string> lines;  // the last one asks for too much
    int error;                       // TOLVEX_GetError
};

std::ostream& operator<<(std::ostream& out, const CapCase& c) {
    return out << c.name;
}

class LineCap : public testing::TestWithParam<CapCase> {
protected:
    void SetUp() override {
        for (const auto& [id, value] : GetParam().params) {
            earlier_.emplace_back(id, TOLVEX_GetParameter(id));
            TOLVEX_SetParameter(id, value);
        }
        TOLVEX_SetCallback(&count);
        TOLVEX_Reset(2);
    }

    void TearDown() override {
        TOLVEX_SetCallback(nullptr);
        for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it) {
            TOLVEX_SetParameter(it->first, it->second);
        }
        TOLVEX_Reset(2);
    }

    std::vector<std::pair<int, int>> earlier_;
};

TEST_P(LineCap, LoopsStopAtTheCap) {
    const CapCase& c = GetParam();
    for (size_t i = 0; i + 1 < c.lines.size(); ++i) {
        TOLVEX_ExecConvert((c.lines[i] + "\r").c_str());
    }
    ASSERT_EQ(0, TOLVEX_GetStatus() & STATUS_ERROR) << TOLVEX_GetError();
    counted = 0;
    clear_recording();

    TOLVEX_ExecConvert((c.lines.back() + "\r").c_str());

    EXPECT_EQ(kMostPerLine, counted);
    EXPECT_LE(recorded_pumps(), kMostPerLine + kRecordsAfterTheCap);
    EXPECT_EQ(c.error, TOLVEX_GetError());
}

const std::vector<std::pair<int, int>> kModeOne = {{1008, 0}, {2000, 0}};
const std::vector<std::pair<int, int>> kModeTwo = {{1008, 0}, {2000, 1}};
const std::vector<std::pair<int, int>> kNcCode = {{1008, 1}};

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCap,
    testing::Values(
        CapCase{"TicksAlongX", kModeOne, {"X1,0,8388607;"}, 19},
        CapCase{"TicksAlongY", kModeOne, {"X0,1,8388607;"}, 19},
        CapCase{"HatchOfAWedge", kModeTwo, {"IN;", "FT3,0.001;", "WG50000,0,360,1;"}, 19},
        CapCase{"DashesOfACircle", kModeTwo, {"IN;", "LT2,0,1;", "CI50000;"}, 19},
        CapCase{"DashesOfALabel",
                kModeTwo,
                {"IN;", "SI10,10;", "LT2,0,1;", std::string("LB") + std::string(80, 'O')},
                19},
        CapCase{"PecksOfRepeatedHoles", kNcCode, {"G91 G83 X0.001 Z-300. R0 Q1. K9999 F100."}, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

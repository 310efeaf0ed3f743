// Tapping and boring cycles the converter does not carry out (G74, G76, G84, G87, G88), through
// the exports: each is refused with "Cannot Execute Code" (23) and its block moves nothing,
// whatever motion mode, canned cycle or compensation is in force. The code itself changes no
// mode: the blocks after it run in the motion mode and cycle that stood before it (another code
// of its block still takes effect, as in every refused block). With the default parameters the
// feed is 2 mm/s and the rapid speed 125 mm/s; the first segment after a reset sends its speed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "nc_job.h"

namespace {

constexpr int kCannotExecute = 23;
constexpr int kUnexecutedCycles[] = {74, 76, 84, 87, 88};

// A job around the refused block, whose line holds "G?" in place of the cycle code.
struct Situation {
    const char* name;
    Parameters parameters;
    std::vector<std::string> lines;
    Texts texts;  // the same for every one of the codes
};

std::ostream& operator<<(std::ostream& out, const Situation& s) {
    return out << s.name;
}

std::vector<std::string> with_code(std::vector<std::string> lines, int code) {
    for (std::string& line : lines) {
        const size_t at = line.find("G?");
        if (at != std::string::npos) {
            line.replace(at, 2, "G" + std::to_string(code));
        }
    }
    return lines;
}

class UnexecutedCycle : public testing::TestWithParam<std::tuple<int, Situation>> {};

TEST_P(UnexecutedCycle, IsRefusedAndItsBlockMovesNothing) {
    const auto& [code, situation] = GetParam();

    const JobResult result = run_job(situation.parameters, with_code(situation.lines, code));

    EXPECT_EQ(situation.texts, result.texts);
    EXPECT_EQ(kCannotExecute, result.error);
}

const Situation kSituations[] = {
    {"CodeOnly", {}, {"G00 X1.", "G?", "X2."}, {"!VZ125.000;", "!ZEX1000;", "!ZEX2000;"}},
    // G00 stays in force: X5. is a rapid from X0 Y0 Z10.
    {"UnderRapidMode",
     {},
     {"G00 X0 Y0 Z10.", "G? X10. Y10. Z-5.", "X5."},
     {"!VZ125.000;", "!ZEX0Y0Z10000;", "!ZEX5000;"}},
    // G01 stays in force: X5. feeds on at the speed already sent.
    {"UnderFeedMode",
     {},
     {"G01 X1.", "G? X10. Y10. Z-5.", "X5."},
     {"!VZ2.000;", "!ZEX1000;", "!ZEX5000;"}},
    {"AfterG00InItsBlock",
     {},
     {"G01 X1.", "G00 G? X10. Y10. Z-5.", "G01 X5."},
     {"!VZ2.000;", "!ZEX1000;", "!ZEX5000;"}},
    {"AfterG01InItsBlock",
     {},
     {"G00 Z10.", "G01 G? X30.", "G00 X5."},
     {"!VZ125.000;", "!ZEZ10000;", "!ZEX5000;"}},
    // An arc of radius 0 about the start moves nothing; the refused block makes no arc.
    {"UnderArcMode", {}, {"G02 I0. J0.", "G? X10. Y10.", "G01 X5."}, {"!VZ2.000;", "!ZEX5000;"}},
    // The G81 from Z10 (G98): hole at X1, rapid to R 1, feed to -1, rapid back to 10. The
    // refused block neither drills nor changes the cycle: X5. drills the same hole depths.
    {"InAnActiveG81",
     {},
     {"G00 Z10.", "G98 G81 X1. Z-1. R1.", "G? X3. Z-4. R2.", "X5."},
     {"!VZ125.000;", "!ZEZ10000;", "!ZEX1000;", "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;",
      "!VZ125.000;", "!ZEZ10000;", "!ZEX5000;", "!ZEZ1000;", "!VZ2.000;", "!ZEZ-1000;",
      "!VZ125.000;", "!ZEZ10000;"}},
    // The cycle's own words after the code raise no error of their own.
    {"WithTheCycleWords",
     {},
     {"G00 Z10.", "G? X10. Y10. Z-5. R2. Q1. P100 K2 I1. J1.", "X5."},
     {"!VZ125.000;", "!ZEZ10000;", "!ZEX5000;"}},
    // D1 is 3 mm: the offset path runs 3 mm left of the line. The look-ahead ends before the
    // refused block, so the path does not turn towards its Y10: the X20 block ends over X20,
    // X30 goes on along the line, and G40 goes back to it at X40.
    {"UnderCompensation",
     {{3048, 3000}},
     {"G41 D1 X10.", "X20.", "G? Y10.", "X30.", "G40 X40."},
     {"!VZ125.000;", "!ZEX10000Y3000;", "!ZEX20000;", "!ZEX30000;", "!ZEX40000Y0;"}},
};

INSTANTIATE_TEST_SUITE_P(Codes, UnexecutedCycle,
                         testing::Combine(testing::ValuesIn(kUnexecutedCycles),
                                          testing::ValuesIn(kSituations)),
                         [](const testing::TestParamInfo<std::tuple<int, Situation>>& info) {
                             return "G" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace

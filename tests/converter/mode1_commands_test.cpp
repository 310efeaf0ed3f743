// The one-letter commands of command mode 1 through the built library, the choice of the
// command mode from the first command, and the "^" prefix that reaches the plotter commands.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plotter_job.h"

namespace {

// The limit of 2 trace units applies to the recorded points, not to the chords between them, so a
// test that cares how far the arc goes also checks its ends or its length. A run without points
// passes.
bool on_circle(const Stroke& run, TracePoint centre, double radius) {
    for (const TracePoint& p : run) {
        if (std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - radius) > 2.0) {
            return false;
        }
    }
    return true;
}

// Compares each axis by itself, to within 1 trace unit. The figures here come out at ten trace
// units for one command unit: 100 in a command is 1000 in the trace, which is 1 mm.
void expect_point(TracePoint expected, TracePoint actual) {
    EXPECT_NEAR(expected.x, actual.x, 1.0);
    EXPECT_NEAR(expected.y, actual.y, 1.0);
}

// The lines run in order within one job, and the error is the one that stands after the last of
// them; 0 means that none does.
struct ErrorCase {
    const char* name;
    std::vector<std::string> lines;
    int error;
};

// Lets googletest print a failing row by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
    return out << c.name;
}

class Mode1Error : public testing::TestWithParam<ErrorCase> {};

TEST_P(Mode1Error, IsReported) {
    EXPECT_EQ(GetParam().error, run_native(0, GetParam().lines).error);
}

// Native errors 2 and 4 read 18 and 19.
const ErrorCase kErrorCases[] = {
    {"ArcCentreWithOneValue", {"A5"}, 18},
    {"ArcWithFourOfItsFiveValues", {"C0,0,100,0"}, 18},
    {"RadialLineWithTwoValues", {"K25,0"}, 18},
    {"HatchWithFourValues", {"T0,500,500,100"}, 18},
    {"HatchTypeOutOfRange", {"T4,500,500,100,2"}, 19},
    {"HatchAngleOutOfRange", {"T1,500,500,100,5"}, 19},
    {"PatternLengthBelowZero", {"B-1"}, 19},
    {"LineTypeSix", {"L6"}, 19},
    {"LineTypeMinusSix", {"L-6"}, 19},
    {"MarkSixteen", {"N16"}, 19},
    {"MarkZero", {"N0"}, 19},
    {"DirectionFour", {"Q4"}, 19},
    {"SizeThirteen", {"S13"}, 19},
    {"CodePageFive", {"U5"}, 19},
    {"AxisOfNeitherXNorY", {"X2,100,3"}, 19},
    {"AxisWithoutSteps", {"X1,100,0"}, 19},
    {"AxisWithTwoValuesIsNoError", {"X1,100"}, 0},
    {"SolidLinesAndPatternsWithinRange", {"L0", "L5", "L-5"}, 0},
    {"HomeClearsTheErrorAndItsFlag", {"L6", "H"}, 0},
};

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, Mode1Error, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mode1Figures, FullCircleAroundTheOriginStartsAtItsXPoint) {
    const NativeJob job = run_native(0, {"C0,0,1000,0,360"});

    ASSERT_EQ(job.runs.size(), 1u);
    expect_point({10000, 0}, job.runs[0].front());
    expect_point({10000, 0}, job.runs[0].back());
    EXPECT_TRUE(on_circle(job.runs[0], {0, 0}, 10000));
    // Equal start and end points would also fit an arc that never left its start; the length of
    // about 62832 shows one whole turn.
    EXPECT_NEAR(run_length(job.runs[0]), 2 * M_PI * 10000, 20);
}

// The A command sets the centre that the G command then uses, so the order of the two lines
// matters. Radius 100 puts the start at 5000 + 1000 in x, and 90 degrees later the end is at 5000
// + 1000 in y.
TEST(Mode1Figures, QuarterCircleAboutTheArcCentre) {
    const NativeJob job = run_native(0, {"A500,500", "G100,0,90"});

    ASSERT_EQ(job.runs.size(), 1u);
    expect_point({6000, 5000}, job.runs[0].front());
    expect_point({5000, 6000}, job.runs[0].back());
    EXPECT_TRUE(on_circle(job.runs[0], {5000, 5000}, 1000));
}

TEST(Mode1Figures, ArcFromTheCurrentPosition) {
    // From (1 mm, 0) at 0 degrees on a 1 mm circle: the centre is the origin.
    const NativeJob job = run_native(0, {"M100,0", "E100,0,180"});

    ASSERT_EQ(job.runs.size(), 1u);
    expect_point({1000, 0}, job.runs[0].front());
    expect_point({-1000, 0}, job.runs[0].back());
    EXPECT_TRUE(on_circle(job.runs[0], {0, 0}, 1000));
}

// The quarter turn from Y lands on the positive X axis. The radii 0 and 100 give the two ends, and
// the pen starts at the outer one, (1000, 0), and draws in to the centre.
TEST(Mode1Figures, RadialLineAQuarterTurnFromY) {
    const NativeJob job = run_native(0, {"A0,0", "K25,0,100"});

    ASSERT_EQ(job.runs.size(), 1u);
    ASSERT_EQ(job.runs[0].size(), 2u);
    expect_point({1000, 0}, job.runs[0][0]);
    expect_point({0, 0}, job.runs[0][1]);
}

TEST(Mode1Figures, XAxisOfThreeStepsAndFourTicks) {
    const NativeJob job = run_native(0, {"X1,100,3"});

    ASSERT_EQ(job.runs.size(), 1u);
    size_t ticks = 0;
    for (const TracePoint& p : job.runs[0]) {
        // A tick shows as one point at its tip, exactly 100 above the axis. Three steps of 1000
        // put tips at x = 0, 1000, 2000 and 3000, one more than the steps.
        ticks += p.y == 100 ? 1 : 0;
    }
    EXPECT_EQ(ticks, 4u);
    expect_point({3000, 0}, job.runs[0].back());
}

TEST(Mode1Figures, HatchedSquareWithItsOutline) {
    const NativeJob job = run_native(0, {"T0,500,500,100,2"});

    // One run for the outline and at least one hatch stroke, or the loop below would check
    // nothing.
    ASSERT_GE(job.runs.size(), 2u);
    const std::vector<TracePoint> outline = {{0, 0}, {0, 5000}, {5000, 5000}, {5000, 0}, {0, 0}};
    ASSERT_EQ(job.runs[0].size(), outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        expect_point(outline[i], job.runs[0][i]);
    }
    // Strokes at 45 degrees, 1 mm apart: x - y is a multiple of 1000 times the square root of 2.
    for (size_t r = 1; r < job.runs.size(); ++r) {
        ASSERT_EQ(job.runs[r].size(), 2u);
        const TracePoint a = job.runs[r][0];
        const TracePoint b = job.runs[r][1];
        EXPECT_NEAR(std::fabs(b.x - a.x), std::fabs(b.y - a.y), 2);
        // The distance of the stroke from the diagonal, counted in spacings: a stroke that starts
        // at (1414.2, 0) gives 1414.2 / 1.4142 / 1000 = 1.
        const double offset = (a.x - a.y) / std::sqrt(2.0) / 1000;
        EXPECT_NEAR(offset, std::round(offset), 0.002);
    }
}

TEST(Mode1Figures, LinesDrawnAbsoluteAndRelative) {
    const NativeJob job = run_native(0, {"M100,100", "D200,100,200,200", "R0,100", "I100,0"});

    ASSERT_EQ(job.runs.size(), 2u);
    ASSERT_EQ(job.runs[0].size(), 3u);
    expect_point({2000, 2000}, job.runs[0][2]);
    ASSERT_EQ(job.runs[1].size(), 2u);
    expect_point({2000, 3000}, job.runs[1][0]);
    expect_point({3000, 3000}, job.runs[1][1]);
}

// The relative pairs each count from the point before: (0, 0), then 100, 100, then 100, -100 reach
// the same (100, 100) and (200, 0) as the absolute curve, so both lengths must agree.
TEST(Mode1Figures, CurveThroughPointsAndRelativeCurve) {
    const NativeJob through = run_native(0, {"Y0,0,0,100,100,200,0"});
    const NativeJob relative = run_native(0, {"M0,0", "_0,0,0,100,100,100,-100"});

    ASSERT_EQ(through.runs.size(), 1u);
    expect_point({0, 0}, through.runs[0].front());
    // Just short of the last point, after 158 short moves.
    EXPECT_NEAR(through.runs[0].back().x, 2000, 30);
    EXPECT_NEAR(through.runs[0].back().y, 0, 30);
    ASSERT_EQ(relative.runs.size(), 1u);
    EXPECT_NEAR(run_length(relative.runs[0]), run_length(through.runs[0]), 2);
}

// The bare D dips the pen where it stands, which leaves a run of a single point that gives away
// the position after the mark.
TEST(Mode1Labels, MarkLeavesThePenWhereItStarted) {
    const NativeJob job = run_native(0, {"M100,100", "N1", "D"});

    ASSERT_FALSE(job.runs.empty());
    ASSERT_EQ(job.runs.back().size(), 1u);
    expect_point({1000, 1000}, job.runs.back()[0]);
}

TEST(Mode1Labels, PrintedTextEndsAtTheNextCellOfItsSize) {
    // S1: glyph bodies 0.44 mm wide, cells 48/32 of that.
    const NativeJob job = run_native(0, {"S1", "PAB\r", "D"});

    ASSERT_GE(job.runs.size(), 2u);
    // One cell is 48 * 440 / 32 = 660 wide, so two letters end at 1320, where the bare D leaves
    // its dot.
    expect_point({2 * 48 * 440.0 / 32, 0}, job.runs.back()[0]);
}

TEST(Mode1Labels, CodePageBytesDrawFromTheirSetsOrNothing) {
    const NativeJob katakana = run_native(0, {"U1", "P\xB1\r"});
    const NativeJob nothing = run_native(0, {"U1", "P\x80\r"});

    EXPECT_FALSE(katakana.runs.empty());
    EXPECT_TRUE(nothing.runs.empty());
}

// The spindle believed running at 100 rpm: off, on again at that speed, and off for a "!"
// whose number yields no value.
TEST(Mode1Spindle, BangNumberSwitchesTheSpindle) {
    // The number acts as a switch, not as a speed: 5 and 7 both bring the spindle back at 100.
    const NativeJob job = run_native(0, {"!0", "!5", "!.", "! 7", "!0"});

    Texts spindle;
    for (const std::string& text : job.texts) {
        // Keeps the spindle texts and drops whatever else the job sends, so the comparison below
        // depends on their order alone.
        if (text.starts_with("!MC") || text.starts_with("!RD")) {
            spindle.push_back(text);
        }
    }
    EXPECT_EQ(spindle, (Texts{"!MC0;", "!RD100;!MC1;", "!MC0;", "!RD100;!MC1;", "!MC0;"}));
}

// Both jobs start with the same mode setting, 2; the opening PA or M makes the difference.
TEST(CommandMode, TheFirstCommandChoosesTheMode) {
    // "PD1000,0;" is a pen command in mode 2, and in mode 1 a "P" that prints "D1000,0;", at
    // the smallest size, which keeps the text short of where the pen command would end.
    const NativeJob two = run_native(2, {"PA0,0;", "PD1000,0;"});
    const NativeJob one = run_native(2, {"M0,0", "S0", "PD1000,0;"});

    ASSERT_EQ(two.runs.size(), 1u);
    EXPECT_NEAR(run_length(two.runs[0]), 10000, 1);
    EXPECT_GT(one.runs.size(), 1u);
    for (const Stroke& run : one.runs) {
        for (const TracePoint& p : run) {
            EXPECT_LT(p.x, 10000);
        }
    }
}

// The caret commands share the pen position with mode 1: PR counts from the (1000, 0) that M
// reached, and CI takes the end of that line, (2000, 0), as its centre. The circle starts on its
// rim, away from the centre, hence a second run.
TEST(CommandMode, CaretReachesThePlotterCommandsFromModeOne) {
    const NativeJob job = run_native(0, {"M100,0", "^PD;^PR100,0;", "^CI100;"});

    ASSERT_EQ(job.runs.size(), 2u);
    expect_point({1000, 0}, job.runs[0].front());
    expect_point({2000, 0}, job.runs[0].back());
    EXPECT_TRUE(on_circle(job.runs[1], {2000, 0}, 1000));
}

}  // namespace

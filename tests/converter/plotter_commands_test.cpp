// The two-letter plotter commands through the built library: each row with its parameters,
// defaults and errors, read back as the strokes the tool cut (pen-down runs, machine
// coordinates in thousandths of a millimetre) and the other texts it emitted.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "plotter_job.h"

namespace {

struct PlotterCase {
    const char* name;
    std::vector<std::string> lines;  // after "IN;"
    std::optional<std::vector<Stroke>> runs;
    std::optional<Texts> others;  // the texts that are not moves, after those of "IN;"
    int error;                    // TOLVEX_GetError at the end, 0 = none
};

std::ostream& operator<<(std::ostream& out, const PlotterCase& c) {
    return out << c.name;
}

// Targets are truncated toward zero, so a point may lie one unit off.
void expect_runs(const std::vector<Stroke>& expected, const std::vector<Stroke>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(expected[r].size(), actual[r].size()) << "run " << r;
        for (size_t i = 0; i < expected[r].size(); ++i) {
            EXPECT_NEAR(expected[r][i].x, actual[r][i].x, 1.0) << "run " << r << " point " << i;
            EXPECT_NEAR(expected[r][i].y, actual[r][i].y, 1.0) << "run " << r << " point " << i;
        }
    }
}

class PlotterCommand : public testing::TestWithParam<PlotterCase> {};

TEST_P(PlotterCommand, DrawsEmitsAndReports) {
    const PlotterCase& c = GetParam();
    const size_t after_in = other_texts(run_native(1, {"IN;"}).texts).size();
    std::vector<std::string> lines = {"IN;"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());

    const NativeJob job = run_native(1, lines);

    if (c.runs) {
        expect_runs(*c.runs, job.runs);
    }
    if (c.others) {
        const Texts others = other_texts(job.texts);
        ASSERT_GE(others.size(), after_in);
        EXPECT_EQ(*c.others, Texts(others.begin() + static_cast<long>(after_in), others.end()));
    }
    EXPECT_EQ(c.error, job.error);
}

// Native errors 1, 2 and 4 read 17, 18 and 19.
const PlotterCase kPlotterCases[] = {
    {"TwoSidesOfASquare",
     {"PU0,0;", "PD1000,0,1000,1000;"},
     std::vector<Stroke>{{{0, 0}, {10000, 0}, {10000, 10000}}},
     {},
     0},
    {"RelativeAfterAbsolute",
     {"PA500,500;", "PR100,100;", "PD;"},
     std::vector<Stroke>{{{6000, 6000}}},
     {},
     0},
    {"PaAndPrTakeThePenFromTheLastPd",
     {"PA0,0;", "PD;", "PA100,0;", "PR0,100;", "PU;", "PA500,500;"},
     std::vector<Stroke>{{{0, 0}, {1000, 0}, {1000, 1000}}},
     {},
     0},
    {"AnOddValueEndsTheListAfterThePairs",
     {"PA0,0;", "PD1000,0,500;"},
     std::vector<Stroke>{{{0, 0}, {10000, 0}}},
     {},
     18},
    {"ToolSelect", {"SP3;", "SP;"}, {}, Texts{"SP3;\r", "SP0;\r"}, 0},
    {"ToolOutOfRange", {"SP9;"}, {}, Texts{}, 19},
    {"XySpeedSentOnChangeOnly", {"VS60;", "VS60;", "VS;"}, {}, Texts{"!VZ1.000;", "!VZ2.000;"}, 0},
    // A speed of 0 would stall every move after it: refused with the range error, as "!VZ0;" is.
    {"XySpeedOfZeroIsRefused", {"VS60;", "VS0;", "VS-5;", "VS60;"}, {}, Texts{"!VZ1.000;"}, 19},
    {"PauseAndIgnoredOutputs", {"NR5;", "OI;", "OS;", "IM1,2,3;"}, {}, Texts{"!PS;"}, 0},
    {"FillTypeOutOfRange", {"FT7;"}, {}, {}, 19},
    {"FillSpacingBelowZero", {"FT3,-1;"}, {}, {}, 19},
    {"PenThicknessOutOfRange", {"PT5.5;"}, {}, {}, 19},
    {"LineTypeOutOfRange", {"LT9;"}, {}, {}, 19},
    {"LineLengthBelowZero", {"LT2,-1;"}, {}, {}, 19},
    {"LineModeOutOfRange", {"LT2,4,2;"}, {}, {}, 19},
    {"ScalingWithSomeLimits", {"SC0,100,0;"}, {}, {}, 18},
    {"IsotropicWithOnePlacement", {"SC0,100,0,100,1,20;"}, {}, {}, 18},
    {"ScalingPointsOneOrThreeValues", {"IP100;"}, {}, {}, 18},
    {"WindowWithTwoValues", {"IW0,0;"}, {}, {}, 18},
    {"InitialiseClearsTheErrorAndItsFlag", {"SP9;", "IN;"}, {}, {}, 0},
    // After "SC", a point at the user maximum lands on P2.
    {"AnisotropicScalingPutsTheMaximumOnP2",
     {"IP0,0,1000,2000;", "SC0,100,0,100;", "PA100,100;", "PD;", "PU;", "SC;", "PA100,100;", "PD;"},
     std::vector<Stroke>{{{10000, 20000}}, {{1000, 1000}}},
     {},
     0},
    // 100 user units over 500 plotter units high and 1000 wide: 5 a unit, centred along X.
    {"IsotropicScalingCentresTheRange",
     {"IP0,0,1000,500;", "SC0,100,0,100,1;", "PA0,0;", "PD;", "PA100,100;"},
     std::vector<Stroke>{{{2500, 0}, {7500, 5000}}},
     {},
     0},
    // Type 2: 2 and 3 plotter units per user unit from the minimum (10, 0).
    {"ScalingByFactorsCountsTheFactorsOnce",
     {"SC10,2,0,3,2;", "PA110,100;", "PD;", "PR10,10;"},
     std::vector<Stroke>{{{2000, 3000}, {2200, 3300}}},
     {},
     0},
    {"EqualLimitsAreRefusedAndKeepTheScaling",
     {"IP0,0,1000,1000;", "SC0,10,0,10;", "SC0,0,0,100;", "SC0,2,0,0,2;", "PA10,10;", "PD;"},
     std::vector<Stroke>{{{10000, 10000}}},
     {},
     19},
    {"AZeroFactorIsRefused",
     {"SC0,0,0,1,2;", "PA10,10;", "PD;"},
     std::vector<Stroke>{{{100, 100}}},
     {},
     17},
    // The window is state only: a line across it is drawn whole.
    {"WindowCutsNoLine",
     {"IW0,0,100,100;", "PA-100,50;", "PD300,50;"},
     std::vector<Stroke>{{{-1000, 500}, {3000, 500}}},
     {},
     0},
    {"RectangleOutline",
     {"PA100,200;", "EA600,500;"},
     std::vector<Stroke>{{{1000, 2000}, {1000, 5000}, {6000, 5000}, {6000, 2000}, {1000, 2000}}},
     {},
     0},
    {"RelativeRectangleOutline",
     {"PA100,200;", "ER-100,-200;"},
     std::vector<Stroke>{{{1000, 2000}, {1000, 0}, {0, 0}, {0, 2000}, {1000, 2000}}},
     {},
     0},
    {"RectangleWithOneValue", {"PA100,200;", "EA600;"}, std::vector<Stroke>{}, {}, 18},
    // Hatch 1 mm apart, back and forth, the top edge not reached.
    {"HatchedRectangle",
     {"FT3,100,0;", "PA0,0;", "RR300,250;"},
     std::vector<Stroke>{{{0, 0}, {3000, 0}}, {{3000, 1000}, {0, 1000}}, {{0, 2000}, {3000, 2000}}},
     {},
     0},
    {"CrossHatchedSquare",
     {"FT4,100,0;", "PA0,0;", "RA200,200;"},
     std::vector<Stroke>{{{0, 0}, {2000, 0}},
                         {{2000, 1000}, {0, 1000}},
                         {{2000, 0}, {2000, 2000}},
                         {{1000, 2000}, {1000, 0}}},
     {},
     0},
    {"TickMarksAreAHalfPerCentOfTheFrame",
     {"IP0,0,4000,2000;", "PA0,0;", "XT;", "TL1,2;", "YT;"},
     std::vector<Stroke>{{{0, 0}, {0, 100}, {0, -100}, {0, 0}, {400, 0}, {-800, 0}, {0, 0}}},
     {},
     0},
    {"SolidAgainAfterLineTypeOffAndDefaults",
     {"LT2;", "LT;", "PA0,0;", "PD1000,0;", "PU;", "LT2;", "DF;", "PA0,100;", "PD1000,100;"},
     std::vector<Stroke>{{{0, 0}, {10000, 0}}, {{0, 1000}, {10000, 1000}}},
     {},
     0},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotterCommand, testing::ValuesIn(kPlotterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "VS" without a value takes parameter 1012: a value of 0 is refused as "VS0;" is, and the speed
// in force stays (the next "VS60;" sends nothing).
TEST(PlotterSpeed, DefaultXySpeedOfZeroIsRefused) {
    const Parameters no_feed = {{1012, 0}};
    const size_t after_in = other_texts(run_native(1, {"IN;"}, no_feed).texts).size();

    const NativeJob job = run_native(1, {"IN;", "VS60;", "VS;", "VS60;"}, no_feed);

    const Texts others = other_texts(job.texts);
    ASSERT_GE(others.size(), after_in);
    EXPECT_EQ(Texts{"!VZ1.000;"},
              Texts(others.begin() + static_cast<long>(after_in), others.end()));
    EXPECT_EQ(19, job.error);
}

bool on_circle(const Stroke& run, TracePoint centre, double radius) {
    for (const TracePoint& p : run) {
        if (std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - radius) > 2.0) {
            return false;
        }
    }
    return true;
}

TEST(PlotterFigures, CircleAroundTheCurrentPointLeavesThePenUpAtItsCentre) {
    const NativeJob job = run_native(1, {"IN;", "PA1000,1000;", "CI500;", "PD;"});

    ASSERT_EQ(job.runs.size(), 2u);
    EXPECT_TRUE(on_circle(job.runs[0], {10000, 10000}, 5000));
    EXPECT_NEAR(run_length(job.runs[0]), 2 * M_PI * 5000, 10);
    EXPECT_EQ(job.runs[0].front().x, 15000);
    EXPECT_EQ(job.runs[0].back().x, 15000);
    ASSERT_EQ(job.runs[1].size(), 1u);
    EXPECT_EQ(job.runs[1][0].x, 10000);
    EXPECT_EQ(job.runs[1][0].y, 10000);
}

TEST(PlotterFigures, ArcsAboutAnAbsoluteAndARelativeCentre) {
    const NativeJob job = run_native(1, {"IN;", "PA0,0;", "PD;", "AA0,1000,90;", "AR-1000,0,90;"});

    ASSERT_EQ(job.runs.size(), 1u);
    const Stroke& run = job.runs[0];
    EXPECT_NEAR(run_length(run), 2 * (M_PI / 2 * 10000), 20);
    // Two quarters counter-clockwise about (0, 10 mm), from its lowest point to its highest.
    EXPECT_NEAR(run.back().x, 0, 1);
    EXPECT_NEAR(run.back().y, 20000, 1);
    EXPECT_TRUE(on_circle(run, {0, 10000}, 10000));
}

TEST(PlotterFigures, WedgeOutlineHasItsRadialLinesAFullOneHasNone) {
    const NativeJob quarter = run_native(1, {"IN;", "PA0,0;", "EW1000,0,90;"});
    const NativeJob full = run_native(1, {"IN;", "PA0,0;", "EW1000,0,360;"});

    ASSERT_EQ(quarter.runs.size(), 1u);
    // The wedges' arcs go in chords of 5 degrees.
    const double chord = 2 * 10000 * std::sin(2.5 * M_PI / 180);
    EXPECT_NEAR(run_length(quarter.runs[0]), 2 * 10000 + 18 * chord, 10);
    EXPECT_EQ(quarter.runs[0].front().x, 0);
    EXPECT_EQ(quarter.runs[0].back().x, 0);
    ASSERT_EQ(full.runs.size(), 1u);
    EXPECT_TRUE(on_circle(full.runs[0], {0, 0}, 10000));
    EXPECT_NEAR(run_length(full.runs[0]), 72 * chord, 10);
}

TEST(PlotterFigures, FilledWedgeStaysInsideItsQuarter) {
    const NativeJob job = run_native(1, {"IN;", "FT3,100,0;", "PA0,0;", "WG1000,0,90;"});

    ASSERT_EQ(job.runs.size(), 10u);
    for (const Stroke& run : job.runs) {
        ASSERT_EQ(run.size(), 2u);
        for (const TracePoint& p : run) {
            EXPECT_GE(p.x, -1);
            EXPECT_LE(std::hypot(p.x, p.y), 10001);
        }
    }
}

TEST(PlotterLineTypes, DashedThenSolidThenTheSamePatternAgain) {
    // Pattern 2 over a 99 mm line with the pattern 4 mm long: 25 dashes of 2 mm.
    const NativeJob job =
        run_native(1, {"IN;", "LT2,4,1;", "PA0,0;", "PD9900,0;", "PU;", "LT;", "PA0,100;",
                       "PD9900,100;", "PU;", "LT99;", "PA0,200;", "PD9900,200;"});

    size_t dashes_at_0 = 0;
    size_t dashes_at_200 = 0;
    size_t runs_at_100 = 0;
    for (const Stroke& run : job.runs) {
        if (run.front().y == 0) {
            ++dashes_at_0;
            EXPECT_NEAR(run_length(run), 2000, 1);
        } else if (run.front().y == 1000) {
            ++runs_at_100;
            EXPECT_NEAR(run_length(run), 99000, 1);
        } else if (run.front().y == 2000) {
            ++dashes_at_200;
        }
    }
    EXPECT_EQ(dashes_at_0, 25u);
    EXPECT_EQ(runs_at_100, 1u);
    EXPECT_EQ(dashes_at_200, 25u);
}

TEST(PlotterLineTypes, APercentageIsOfTheP1P2Diagonal) {
    // 3 per cent of a 100 mm diagonal: a pattern of 3 mm, 10 dashes of 1.5 mm over 29 mm.
    const NativeJob job =
        run_native(1, {"IN;", "IP0,0,6000,8000;", "LT2,3;", "PA0,0;", "PD2900,0;"});

    ASSERT_EQ(job.runs.size(), 10u);
    EXPECT_NEAR(run_length(job.runs[0]), 1500, 1);
}

TEST(PlotterLineTypes, ALineTypeBeforeAnyDefaultsHasItsPattern) {
    const NativeJob job = run_native(1, {"LT2,4,1;", "PA0,0;", "PD;", "PA1000,0;"});

    EXPECT_EQ(job.runs.size(), 3u);
    EXPECT_NEAR(total_length(job.runs), 6000, 2);
}

TEST(PlotterLabels, ALabelLeavesThePenUpAtTheNextCell) {
    // The default size: glyph bodies 1.9 mm wide, cells 48/32 of that.
    const NativeJob job = run_native(1, {"IN;", "PA0,0;", "LBABC\x03", "PD;"});

    ASSERT_FALSE(job.runs.empty());
    const Stroke& last = job.runs.back();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(last[0].x, 3 * 48 * 1900.0 / 32, 1);
    EXPECT_NEAR(last[0].y, 0, 1);
}

}  // namespace

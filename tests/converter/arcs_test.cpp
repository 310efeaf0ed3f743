// The arc geometry: step angles, chord limit, the step for a sweep, sweeps and centres.
#include <gtest/gtest.h>

#include <cmath>

#include "arcs.h"
#include "nc_block.h"

namespace {

using namespace tolvex;

TEST(ArcStepAngle, FiveDegreesBelowFourMillimetres) {
    EXPECT_EQ(5.0f, arc_step_angle(3999.0f));
    EXPECT_EQ(5.0f, arc_step_angle(1.0f));
}

// 360 / (r x 2 pi / 350): chords of about 0.35 mm.
TEST(ArcStepAngle, ChordsOfAbout350UnitsFromFourMillimetres) {
    EXPECT_NEAR(5.0134, arc_step_angle(4000.0f), 1e-4);
    EXPECT_NEAR(2.00535, arc_step_angle(10000.0f), 1e-4);
}

TEST(ChordAngle, FromTheToleranceAndHeldTo45Degrees) {
    EXPECT_NEAR(8.1029, chord_angle(1.0f, 100.0f), 1e-3);  // sqrt(6565.6128 / 100)
    EXPECT_NEAR(25.623, chord_angle(10.0f, 100.0f), 1e-3);
    EXPECT_EQ(45.0f, chord_angle(1.0f, 2.0f));
    EXPECT_EQ(45.0f, chord_angle(1.0f, 0.5f));
}

struct ChordStepCase {
    float sweep;
    float nominal;
    float radius;
    double step;
};

class ChordStep : public testing::TestWithParam<ChordStepCase> {};

TEST_P(ChordStep, DividesTheSweep) {
    const ChordStepCase& c = GetParam();
    EXPECT_NEAR(c.step, chord_step(c.sweep, c.nominal, c.radius), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ChordStep,
    testing::Values(
        // The whole-step count is truncated toward zero before one is added for a remainder.
        ChordStepCase{101.0f, 5.0f, 1000.0f, 101.0 / 21.0},
        ChordStepCase{-101.0f, 5.0f, 1000.0f, 101.0 / 20.0},
        ChordStepCase{360.0f, arc_step_angle(4000.0f), 4000.0f, 5.0},
        ChordStepCase{-360.0f, arc_step_angle(4000.0f), 4000.0f, 360.0 / 71.0},
        ChordStepCase{90.0f, 5.0f, 100.0f, 8.10285},  // the chord limit is the larger
        // A negative sweep shorter than one step: only the chord limit.
        ChordStepCase{-3.0f, 5.0f, 1000.0f, 2.56234},
        // A negative nominal step: none, and the tolerance 10.
        ChordStepCase{90.0f, -1.0f, 1000.0f, 8.10285}));

struct VectorAngleCase {
    float u;
    float v;
    double degrees;
};

class VectorAngle : public testing::TestWithParam<VectorAngleCase> {};

TEST_P(VectorAngle, LiesIn0To360) {
    EXPECT_NEAR(GetParam().degrees, vector_angle(GetParam().u, GetParam().v), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, VectorAngle,
    testing::Values(VectorAngleCase{1.0f, 0.0f, 0.0}, VectorAngleCase{0.0f, 5.0f, 90.0},
                    VectorAngleCase{-2.0f, 0.0f, 180.0}, VectorAngleCase{0.0f, -3.0f, 270.0},
                    VectorAngleCase{1.0f, 1.0f, 45.0}, VectorAngleCase{1.0f, -1.0f, 315.0}));

TEST(VectorAngle, ZeroVectorHasNoAngle) {
    EXPECT_TRUE(std::isnan(vector_angle(0.0f, 0.0f)));
}

TEST(ArcSweep, SignFollowsTheDirection) {
    // From 0 to 90 degrees: a quarter counter-clockwise, three quarters clockwise.
    EXPECT_NEAR(90.0, arc_sweep(1.0f, 0.0f, 0.0f, 1.0f, kMotionG03), 1e-3);
    EXPECT_NEAR(-270.0, arc_sweep(1.0f, 0.0f, 0.0f, 1.0f, kMotionG02), 1e-3);
    // From 90 to 0 degrees.
    EXPECT_NEAR(-90.0, arc_sweep(0.0f, 1.0f, 1.0f, 0.0f, kMotionG02), 1e-3);
    EXPECT_NEAR(270.0, arc_sweep(0.0f, 1.0f, 1.0f, 0.0f, kMotionG03), 1e-3);
}

TEST(ArcSweep, EqualAnglesAreAFullCircle) {
    EXPECT_EQ(360.0f, arc_sweep(2.0f, 0.0f, 5.0f, 0.0f, kMotionG03));
    EXPECT_EQ(-360.0f, arc_sweep(2.0f, 0.0f, 5.0f, 0.0f, kMotionG02));
}

struct CentreCase {
    const char* name;
    float r;
    int32_t motion;
    float centre_a;
    float centre_b;
};

class CentreFromRadius : public testing::TestWithParam<CentreCase> {};

// From (0, 0) to (10000, 0): the centres at distance 10000 lie at (5000, +-8660.25), taken to
// whole units toward zero.
TEST_P(CentreFromRadius, ChoosesTheSideByRadiusAndDirection) {
    float a = 0.0f;
    float b = 0.0f;
    arc_centre_from_radius(0.0f, 0.0f, 10000.0f, 0.0f, GetParam().r, GetParam().motion, &a, &b);
    EXPECT_EQ(GetParam().centre_a, a);
    EXPECT_EQ(GetParam().centre_b, b);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CentreFromRadius,
    testing::Values(CentreCase{"ShortClockwise", 10000.0f, kMotionG02, 5000.0f, -8660.0f},
                    CentreCase{"ShortCounterClockwise", 10000.0f, kMotionG03, 5000.0f, 8660.0f},
                    CentreCase{"LongClockwise", -10000.0f, kMotionG02, 5000.0f, 8660.0f},
                    CentreCase{"LongCounterClockwise", -10000.0f, kMotionG03, 5000.0f, -8660.0f},
                    // The points 2|r| apart or more: |r| from the start on the chord.
                    CentreCase{"OnTheChord", 5000.0f, kMotionG02, 5000.0f, 0.0f},
                    CentreCase{"BeyondTheDiameter", -2000.0f, kMotionG03, 2000.0f, 0.0f}),
    [](const testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

}  // namespace

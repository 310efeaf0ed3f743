// Offset geometry of the tool-radius compensation: angles, the corner checks and the
// intersections, on axis-aligned points where the sine table is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "motion.h"
#include "offset_geometry.h"
#include "recording_callback.h"
#include "tolvex.h"

namespace {

using namespace tolvex;

struct AngleCase {
    float dx, dy, degrees;
};

// Results run from 0 up to 360 degrees, so (3, -3) gives 315 and not -45. A line of no length has
// the angle 0.
TEST(OffsetGeometry, LineAngleCoversTheFourQuadrantsAndTheAxes) {
    const AngleCase cases[] = {{5, 0, 0},  {-5, 0, 180}, {0, 5, 90},    {0, -5, 270}, {0, 0, 0},
                               {3, 3, 45}, {-3, 3, 135}, {-3, -3, 225}, {3, -3, 315}};
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(c.degrees, line_angle(c.dx, c.dy), 1e-3) << c.dx << "," << c.dy;
    }
}

// Rounding to hundredths first keeps a tiny error from costing a whole degree: 89.996 becomes
// 90.00 and then 90, whereas 89.4 is truncated to 89. Truncation goes towards zero, so -0.3 gives
// 0.
TEST(OffsetGeometry, WholeDegreesRoundToTheHundredthThenTruncate) {
    EXPECT_EQ(90, whole_degrees(89.996f));
    EXPECT_EQ(89, whole_degrees(89.4f));
    EXPECT_EQ(0, whole_degrees(-0.3f));
    EXPECT_EQ(-90, whole_degrees(-89.996f));
}

// One turn is added or taken off at most, so callers must pass angles no further than one turn out
// of range. 180 stays 180, while 190 becomes -170. The side angle is 90 for G41, left of the path,
// -90 for G42 on the right, and 0 for 40.
TEST(OffsetGeometry, AnglesNormaliseByOneStep) {
    EXPECT_EQ(350.0f, angle_norm360(-10.0f));
    EXPECT_EQ(10.0f, angle_norm360(370.0f));
    EXPECT_EQ(180.0f, angle_norm180(180.0f));
    EXPECT_EQ(-170.0f, angle_norm180(190.0f));
    EXPECT_EQ(90.0f, side_angle(41));
    EXPECT_EQ(-90.0f, side_angle(42));
    EXPECT_EQ(0.0f, side_angle(40));
}

// The axes are compared one by one: (4, -4) is 5.66 away and still coincides, while 5 on X alone
// does not. Z takes no part, as its difference of 7 shows. The corner receives the second point, Z
// included.
TEST(OffsetGeometry, CoincidentWithinFiveUnits) {
    comp_point corner{};
    EXPECT_EQ(1, coincident({0, 0, 0}, {4, -4, 7}, &corner));
    EXPECT_EQ(4.0f, corner.x);
    EXPECT_EQ(7.0f, corner.z);
    EXPECT_EQ(0, coincident({0, 0, 0}, {5, 0, 0}, &corner));
}

// The first two points give one direction and the last two the other. A difference of 1.9 counts
// as no movement and so cannot oppose anything; from 2 on the signs are compared, on X as well as
// on Y.
TEST(OffsetGeometry, DifferencesBelowTwoNeverRunAgainst) {
    EXPECT_EQ(0, opposite({0, 0, 0}, {1.9f, 0, 0}, {0, 0, 0}, {-100, 0, 0}));
    EXPECT_EQ(1, opposite({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {-100, 0, 0}));
    EXPECT_EQ(1, opposite({0, 0, 0}, {0, 5, 0}, {0, 0, 0}, {0, -2, 0}));
}

// The first line runs from p0 to p1 and the next from q0 to q1. Result 1 means that the corner
// lies on both lines, 2 that it lies on their extensions or, for parallel lines, is the start of
// the next one.
struct LineCornerCase {
    const char* name;
    comp_point p0, p1, q0, q1;
    int result;
    float x, y;
};

class LineCorners : public testing::TestWithParam<LineCornerCase> {};

TEST_P(LineCorners, IntersectAndClassify) {
    const LineCornerCase& c = GetParam();
    comp_point corner{};
    EXPECT_EQ(c.result, intersect_lines(c.p0, c.p1, c.q0, c.q1, &corner));
    EXPECT_FLOAT_EQ(c.x, corner.x);
    EXPECT_FLOAT_EQ(c.y, corner.y);
}

// Offset lines of a 20 mm square at a radius of 1 mm.
INSTANTIATE_TEST_SUITE_P(OffsetGeometry, LineCorners,
                         testing::Values(LineCornerCase{"OutsideRightAngleLiesOnBothExtensions",
                                                        {0, -1000, 0},
                                                        {20000, -1000, 0},
                                                        {21000, 0, 0},
                                                        {21000, 20000, 0},
                                                        2,
                                                        21000,
                                                        -1000},
                                         LineCornerCase{"InsideCornerLiesOnBothLines",
                                                        {0, 1000, 0},
                                                        {20000, 1000, 0},
                                                        {19000, 0, 0},
                                                        {19000, 20000, 0},
                                                        1,
                                                        19000,
                                                        1000},
                                         LineCornerCase{"ParallelReversalTakesTheNextStart",
                                                        {0, 1000, 0},
                                                        {20000, 1000, 0},
                                                        {20000, -1000, 0},
                                                        {10000, -1000, 0},
                                                        2,
                                                        20000,
                                                        -1000}),
                         [](const testing::TestParamInfo<LineCornerCase>& info) {
                             // The name becomes part of the test name, which may hold letters,
                             // digits and underscores and must be unique, so the cases are named
                             // without spaces.
                             return std::string(info.param.name);
                         });

// The line crosses the circle at x = -3000 and x = 3000. The second arc does contain (-3000, 0),
// yet 0 is expected: when the chosen crossing is off the arc, the other one is not taken in its
// place. The codes 3 and 4 stand for G02 and G03.
TEST(OffsetGeometry, LineMeetsCircleAtTheNearerPointOnTheArc) {
    comp_point corner{};
    // Line y = 0 towards +X; circle of radius 3000 about the origin; arc G02 from 90 to 0 deg.
    EXPECT_EQ(1, intersect_line_circle({-5000, 0, 0}, {5000, 0, 0}, {0, 3000, 0}, {3000, 0, 0},
                                       {0, 0, 0}, 3, &corner));
    EXPECT_FLOAT_EQ(3000.0f, corner.x);
    EXPECT_FLOAT_EQ(0.0f, corner.y);
    // The same point is not on the G03 arc from 90 to 180 degrees.
    EXPECT_EQ(0, intersect_line_circle({-5000, 0, 0}, {5000, 0, 0}, {0, 3000, 0}, {-3000, 0, 0},
                                       {0, 0, 0}, 4, &corner));
}

// With both centres in one place the distance between them is 0 and cannot serve as a divisor. The
// result is 0 and the corner keeps the values the caller put there.
TEST(OffsetGeometry, ConcentricCirclesGiveNoCornerAndNoNaN) {
    comp_point corner{1, 2, 3};
    EXPECT_EQ(0, intersect_circles({1000, 0, 0}, {0, 1000, 0}, {2000, 0, 0}, {0, 2000, 0},
                                   {0, 0, 0}, {0, 0, 0}, 4, &corner));
    EXPECT_EQ(1.0f, corner.x);
    EXPECT_EQ(2.0f, corner.y);
}

// (707, 707) lies at 45 degrees, inside the arc, and (-707, -707) at 225 degrees, far outside it.
TEST(OffsetGeometry, OnArcAllowsOneDegreeOfSlack) {
    const comp_point c{0, 0, 0};
    // G03 from 0 to 90 degrees.
    EXPECT_TRUE(on_arc({707, 707, 0}, c, {1000, 0, 0}, {0, 1000, 0}, 4));
    EXPECT_FALSE(on_arc({-707, -707, 0}, c, {1000, 0, 0}, {0, 1000, 0}, 4));
    // The slack lies at the start of a G03 arc: half a degree before it counts, one and a
    // half do not.
    const auto at = [](float degrees) {
        const float rad = degrees * 3.14159265f / 180.0f;
        return comp_point{1000 * std::cos(rad), 1000 * std::sin(rad), 0};
    };
    EXPECT_TRUE(on_arc(at(-0.5f), c, {1000, 0, 0}, {0, 1000, 0}, 4));
    EXPECT_FALSE(on_arc(at(-1.5f), c, {1000, 0, 0}, {0, 1000, 0}, 4));
}

// A job stopped on an offset path leaves nothing behind after the full reset.
TEST(CompensationReset, FullResetEndsTheOffsetPath) {
    const int32_t d1 = TOLVEX_GetParameter(3048);
    TOLVEX_SetParameter(3048, 1000);
    install_recording_callback();
    TOLVEX_Reset(2);
    TOLVEX_ExecConvert("G41 D1 G01 X1. F600.\r");
    for (int x = 2; x <= 16; ++x) {
        TOLVEX_ExecConvert(("X" + std::to_string(x) + ".\r").c_str());
    }
    // Without this check the test could pass on a path that never started, as the compensation
    // would then be idle in any case.
    ASSERT_EQ(0, nc_comp_idle());  // the first block started the path

    // No G40 has been sent, so the reset alone has to end the compensation.
    TOLVEX_Reset(2);

    EXPECT_EQ(1, nc_comp_idle());
    TOLVEX_SetParameter(3048, d1);
    TOLVEX_Reset(2);
}

}  // namespace

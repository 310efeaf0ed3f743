// The polygon buffer and fill: the recorded outline traced back, the scan-line fill's strokes
// at their spacing and angle, holes, the overflow rule and degenerate spacings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves.h"
#include "figure_fixture.h"
#include "move_layer.h"
#include "numeric.h"
#include "pen_layer.h"
#include "polygons.h"

namespace {

using namespace tolvex;

constexpr double kTolerance = 2.0;  // integer targets truncate toward zero

// Distance from p to the outline of the axis-parallel square [lo, hi]^2.
double to_square_outline(TracePoint p, double lo, double hi) {
    const double dx = std::min(std::fabs(p.x - lo), std::fabs(p.x - hi));
    const double dy = std::min(std::fabs(p.y - lo), std::fabs(p.y - hi));
    const bool inside_x = p.x >= lo - kTolerance && p.x <= hi + kTolerance;
    const bool inside_y = p.y >= lo - kTolerance && p.y <= hi + kTolerance;
    if (inside_x && inside_y) {
        return std::min(dx, dy);
    }
    return 1e9;
}

class Polygon : public FigureTest {};

TEST_F(Polygon, EdgeVisitsTheRectangleCornersInOrder) {
    lift_to(1000.0f, 2000.0f);
    poly_begin();
    rect_abs(5000.0f, 4000.0f);
    poly_end();
    poly_edge();

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    expect_visits({{1000, 2000}, {1000, 4000}, {5000, 4000}, {5000, 2000}, {1000, 2000}}, runs[0]);
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_EQ(1000.0f, x);
    EXPECT_EQ(2000.0f, y);
    EXPECT_FALSE(error_flag());
}

struct FillCase {
    uint8_t type;
    float angle;
    float spacing;
};

class SquareFill : public FigureTest, public testing::WithParamInterface<FillCase> {};

// Every stroke runs at the fill angle from one side of the square to another, and neighbouring
// strokes lie one spacing apart across the fill direction.
TEST_P(SquareFill, StrokesLieSpacingApartAtTheAngleWithEndsOnTheOutline) {
    const FillCase& c = GetParam();
    constexpr float kLo = 0.0f;
    constexpr float kHi = 10000.0f;
    lift_to(kLo, kLo);
    poly_begin();
    rect_abs(kHi, kHi);
    poly_end();
    fill_type_set(c.type, c.spacing, c.angle);
    fill_thickness_set(c.spacing);  // the stroke spacing of the solid types
    poly_fill();

    const auto runs = strokes();
    ASSERT_GE(runs.size(), 5u);
    const double ux = std::cos(c.angle * M_PI / 180.0);
    const double uy = std::sin(c.angle * M_PI / 180.0);
    std::vector<double> offsets;
    int direction_changes = 0;
    double last_along = 0.0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto& run = runs[i];
        ASSERT_EQ(2u, run.size()) << "stroke " << i;
        const double dx = run[1].x - run[0].x;
        const double dy = run[1].y - run[0].y;
        const double length = std::hypot(dx, dy);
        ASSERT_GT(length, 0.0) << "stroke " << i;
        // Across the fill direction both ends lie on one line (within the truncation).
        EXPECT_NEAR(0.0, dx * uy - dy * ux, 2.0 * kTolerance) << "stroke " << i;
        for (const TracePoint& end : run) {
            EXPECT_LE(to_square_outline(end, kLo, kHi), kTolerance) << "stroke " << i;
        }
        offsets.push_back(-run[0].x * uy + run[0].y * ux);
        const double along = dx * ux + dy * uy;
        if (i > 0 && (along > 0) != (last_along > 0)) {
            ++direction_changes;
        }
        last_along = along;
    }
    for (size_t i = 1; i < offsets.size(); ++i) {
        EXPECT_NEAR(c.spacing, offsets[i] - offsets[i - 1], kTolerance) << "stroke " << i;
    }
    if (c.type == kFillSolidOneWay) {
        EXPECT_EQ(0, direction_changes);
    } else {
        EXPECT_EQ(static_cast<int>(runs.size()) - 1, direction_changes);
    }
    EXPECT_FALSE(error_flag());
}

INSTANTIATE_TEST_SUITE_P(Angles, SquareFill,
                         testing::Values(FillCase{kFillHatch, 0.0f, 1000.0f},
                                         FillCase{kFillHatch, 45.0f, 1000.0f},
                                         FillCase{kFillHatch, 90.0f, 750.0f},
                                         FillCase{kFillSolidOneWay, 0.0f, 1000.0f},
                                         FillCase{kFillSolidOneWay, 45.0f, 1000.0f}));

// The solid types stroke at the pen thickness, and type 1 keeps the pen down from one stroke to
// the next: one run that zigzags between the two sides.
TEST_F(Polygon, SolidFillKeepsThePenDownBetweenStrokes) {
    lift_to(0.0f, 0.0f);
    poly_begin();
    rect_abs(10000.0f, 10000.0f);
    poly_end();
    fill_thickness_set(2000.0f);
    fill_type_set(kFillSolid, 1.0f, 0.0f);
    poly_fill();

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    const auto& run = runs[0];
    ASSERT_EQ(10u, run.size());  // five lines, 2000 apart, each from one side to the other
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_NEAR(2000.0 * static_cast<double>(i / 2), run[i].y, kTolerance);
        const bool at_left = (i / 2) % 2 == (i % 2);
        EXPECT_NEAR(at_left ? 0.0 : 10000.0, run[i].x, kTolerance) << i;
    }
}

// Cross-hatching draws a second pass at the angle + 90 degrees.
TEST_F(Polygon, CrossHatchDrawsBothDirections) {
    lift_to(0.0f, 0.0f);
    poly_begin();
    rect_abs(10000.0f, 10000.0f);
    poly_end();
    fill_type_set(kFillCrossHatch, 2500.0f, 0.0f);
    poly_fill();

    int horizontal = 0;
    int vertical = 0;
    for (const auto& run : strokes()) {
        ASSERT_EQ(2u, run.size());
        const bool flat = std::fabs(run[1].y - run[0].y) <= kTolerance;
        const bool upright = std::fabs(run[1].x - run[0].x) <= kTolerance;
        horizontal += flat && !upright ? 1 : 0;
        vertical += upright && !flat ? 1 : 0;
    }
    EXPECT_EQ(4, horizontal);
    EXPECT_EQ(4, vertical);
}

// An outline with a hole recorded as two sub-polygons: the lines through the hole have four
// crossings and two strokes, and no stroke enters the hole.
TEST_F(Polygon, FillLeavesTheHoleEmpty) {
    lift_to(0.0f, 0.0f);
    poly_begin();
    pen_state_set(kPenDown);
    pen_move_to(10000.0f, 0.0f);
    pen_move_to(10000.0f, 10000.0f);
    pen_move_to(0.0f, 10000.0f);
    poly_close_sub();
    pen_move_to(3000.0f, 3000.0f);
    pen_move_to(7000.0f, 3000.0f);
    pen_move_to(7000.0f, 7000.0f);
    pen_move_to(3000.0f, 7000.0f);
    poly_close_sub();
    poly_end();
    fill_type_set(kFillHatch, 500.0f, 0.0f);
    poly_fill();

    int through_hole = 0;
    for (const auto& run : strokes()) {
        ASSERT_EQ(2u, run.size());
        const double y = run[0].y;
        const double x0 = std::min(run[0].x, run[1].x);
        const double x1 = std::max(run[0].x, run[1].x);
        if (y > 3000.0 - kTolerance && y < 7000.0 - kTolerance) {
            ++through_hole;
            const bool left = std::fabs(x0) <= kTolerance && std::fabs(x1 - 3000.0) <= kTolerance;
            const bool right =
                std::fabs(x0 - 7000.0) <= kTolerance && std::fabs(x1 - 10000.0) <= kTolerance;
            EXPECT_TRUE(left || right) << "y " << y << " from " << x0 << " to " << x1;
        } else {
            EXPECT_NEAR(0.0, x0, kTolerance);
            EXPECT_NEAR(10000.0, x1, kTolerance);
        }
    }
    EXPECT_EQ(2 * 8, through_hole);  // the lines 3000 ... 6500
}

// A figure with more points than the buffer holds: error 64, the recording ends at once and the
// pen goes back to the start; the points that fitted are traced, nothing beyond them.
TEST_F(Polygon, TooManyPointsEndTheRecording) {
    lift_to(0.0f, 0.0f);
    poly_begin();
    pen_state_set(kPenDown);
    int recorded = 0;
    for (int i = 1; i <= 2000 && poly_recording(); ++i) {
        pen_move_to(static_cast<float>(i * 10), static_cast<float>((i % 2) * 100));
        recorded = i;
    }
    EXPECT_FALSE(poly_recording());
    EXPECT_TRUE(error_flag());
    EXPECT_EQ(17, error_code());
    float x = 1.0f;
    float y = 1.0f;
    pen_get_xy(&x, &y);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);

    // Later points are not recorded and the pen moves as usual.
    pen_move_to(500.0f, 500.0f);
    pen_get_xy(&x, &y);
    EXPECT_EQ(500.0f, x);

    poly_read_rewind();
    int points = 0;
    float px = 0.0f;
    float py = 0.0f;
    while (poly_read(&px, &py) != kPolyEnd) {
        ++points;
        ASSERT_LE(points, recorded + 1);
    }
    // 4096 bytes hold the start record and about 500 points of 8 bytes.
    EXPECT_GT(points, 480);
    EXPECT_LT(points, recorded + 1);
    EXPECT_EQ(static_cast<float>((points - 1) * 10), px);
}

// A run holds at most 255 points: longer runs of one pen, and a change of pen, open new runs,
// and every point reads back in order with its pen.
TEST_F(Polygon, LongRunsReadBackWhole) {
    lift_to(0.0f, 0.0f);
    poly_begin();
    pen_state_set(kPenDown);
    for (int i = 1; i <= 450; ++i) {
        pen_move_to(static_cast<float>(i), static_cast<float>(i % 7));
    }
    pen_state_set(kPenUp);
    pen_move_to(0.0f, 50.0f);
    poly_end();
    EXPECT_FALSE(error_flag());

    poly_read_rewind();
    float x = -1.0f;
    float y = -1.0f;
    ASSERT_EQ(kPolyStart, poly_read(&x, &y));
    EXPECT_EQ(0.0f, x);
    for (int i = 1; i <= 450; ++i) {
        ASSERT_EQ(kPolyRun, poly_read(&x, &y)) << i;
        EXPECT_EQ(static_cast<float>(i), x);
        EXPECT_EQ(static_cast<float>(i % 7), y);
        EXPECT_EQ(kPenDown, poly_read_pen());
    }
    ASSERT_EQ(kPolyRun, poly_read(&x, &y));
    EXPECT_EQ(50.0f, y);
    EXPECT_EQ(kPenUp, poly_read_pen());
    EXPECT_EQ(kPolyEnd, poly_read(&x, &y));
}

struct SpacingCase {
    const char* name;
    float spacing;
    float side;
    int strokes;  // -1: refused with error 1
};

class FillSpacing : public FigureTest, public testing::WithParamInterface<SpacingCase> {};

// No spacing loops for ever or writes past the crossing list: 0 draws nothing, a negative
// spacing counts by its size, below one unit it is one unit, and a fill with more lines than
// the machine's coordinate range is refused.
TEST_P(FillSpacing, EndsWithABoundedNumberOfStrokes) {
    const SpacingCase& c = GetParam();
    lift_to(0.0f, 0.0f);
    poly_begin();
    rect_abs(c.side, c.side);
    poly_end();
    fill_type_set(kFillHatch, c.spacing, 30.0f);
    poly_fill();

    if (c.strokes < 0) {
        EXPECT_TRUE(strokes().empty());
        EXPECT_TRUE(error_flag());
        EXPECT_EQ(20, error_code());
    } else {
        EXPECT_NEAR(c.strokes, static_cast<double>(strokes().size()), 2.0);
        EXPECT_FALSE(error_flag());
    }
}

INSTANTIATE_TEST_SUITE_P(Spacings, FillSpacing,
                         testing::Values(SpacingCase{"zero", 0.0f, 1000.0f, 0},
                                         SpacingCase{"negative", -100.0f, 1000.0f,
                                                     14},  // 1000 (sin 30 + cos 30)
                                         SpacingCase{"below_one", 0.001f, 20.0f, 27},
                                         SpacingCase{"not_a_number", NAN, 1000.0f, 0},
                                         SpacingCase{"infinite", INFINITY, 1000.0f, 0},
                                         SpacingCase{"too_many_lines", 1.0f, 3.0e7f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Rectangles and smooth curves: the rectangle's corners, a curve through its points (open and
// closed, absolute and relative), the command results, and repeated points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "curves.h"
#include "figure_fixture.h"
#include "move_layer.h"
#include "native_reader.h"
#include "pen_layer.h"

namespace {

using namespace tolvex;

constexpr double kTolerance = 2.0;

double distance_to_path(TracePoint p, const std::vector<TracePoint>& path) {
    double best = std::numeric_limits<double>::infinity();
    for (const TracePoint& q : path) {
        best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    }
    return best;
}

class Curve : public FigureTest {};

TEST_F(Curve, RectangleVisitsItsCornersAndEndsUpAtTheStart) {
    lift_to(2000.0f, 1000.0f);
    native_coordinate_mode_set(kNativeRelative);
    rect_rel(-1500.0f, 3000.0f);

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    expect_visits({{2000, 1000}, {2000, 4000}, {500, 4000}, {500, 1000}, {2000, 1000}}, runs[0]);
    // The figure hands the native coordinate mode back to the pen layer.
    EXPECT_NE(0, pen_relative_get());
}

// "Y" type 0 through four points: three pieces of 79 moves that pass close by every inner point
// and end just short of the last. Values are hundredths of a millimetre.
TEST_F(Curve, OpenCurvePassesThroughItsPoints) {
    lift_to(0.0f, 0.0f);
    text("0,100,100,300,400,600,300,900,500;");
    EXPECT_EQ(kCurveDone, curve_through_points());

    const std::vector<TracePoint> points = {{1000, 1000}, {3000, 4000}, {6000, 3000}, {9000, 5000}};
    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    const auto& run = runs[0];
    EXPECT_NEAR(points[0].x, run.front().x, kTolerance);
    EXPECT_NEAR(points[0].y, run.front().y, kTolerance);
    EXPECT_GE(run.size(), 3u * 79u - 3u);
    for (const TracePoint& p : points) {
        EXPECT_LT(distance_to_path(p, run), 60.0) << p.x << ", " << p.y;
    }
    // The spans between samples stay short: the curve is smooth, not a polygon of the points.
    for (size_t i = 1; i < run.size(); ++i) {
        EXPECT_LT(std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y), 120.0) << i;
    }
}

// "Y" type 1 draws a closed loop through all its points and goes back to the first, pen up.
TEST_F(Curve, ClosedCurveLoopsThroughItsPoints) {
    lift_to(0.0f, 0.0f);
    text("1,0,0,500,0,500,500,0,500;");
    EXPECT_EQ(kCurveDone, curve_through_points());

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    const auto& run = runs[0];
    EXPECT_EQ(1u + 4u * 79u, run.size());  // the plunge, then four pieces
    for (const TracePoint& p :
         std::vector<TracePoint>{{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}}) {
        EXPECT_LT(distance_to_path(p, run), 100.0) << p.x << ", " << p.y;
    }
    // Starts at the second point, ends near it, then lifts and goes back to the first.
    EXPECT_NEAR(5000.0, run.front().x, kTolerance);
    EXPECT_LT(std::hypot(run.back().x - 5000.0, run.back().y), 100.0);
    float x = 1.0f;
    float y = 1.0f;
    pen_get_xy(&x, &y);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
}

// "_" takes vectors: the points are the start plus the running sum.
TEST_F(Curve, RelativeCurveAddsItsVectors) {
    lift_to(1000.0f, 1000.0f);
    text("0,0,0,200,300,300,-100,200,200;");
    EXPECT_EQ(kCurveDone, curve_rel_command());

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    for (const TracePoint& p :
         std::vector<TracePoint>{{1000, 1000}, {3000, 4000}, {6000, 3000}, {8000, 5000}}) {
        EXPECT_LT(distance_to_path(p, runs[0]), 60.0) << p.x << ", " << p.y;
    }
}

struct ResultCase {
    const char* name;
    bool relative_command;
    const char* values;
    int result;
    bool draws;
};

class CurveResult : public Curve, public testing::WithParamInterface<ResultCase> {};

TEST_P(CurveResult, ReportsTheCommandsResult) {
    const ResultCase& c = GetParam();
    lift_to(0.0f, 0.0f);
    text(c.values);
    const int result = c.relative_command ? curve_rel_command() : curve_through_points();

    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.draws, !strokes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Results, CurveResult,
    testing::Values(
        ResultCase{"no_type", false, ";", kCurveDone, false},
        ResultCase{"five_values", false, "0,1,2,3,4,5;", kNativeErrorCount, false},
        ResultCase{"type_out_of_range", false, "5,1,2,3,4,5,6;", kNativeErrorRange, false},
        ResultCase{"single_trailing_value", false, "0,100,100,300,400,600,300,7;",
                   kNativeErrorCount, true},
        ResultCase{"relative_two_vectors", false, "2,100,0,0,100;", kCurveDone, true},
        ResultCase{"relative_three_values", false, "3,100,0,0;", kNativeErrorCount, false},
        // The reader records the range error; the command does nothing more.
        ResultCase{"value_out_of_range", false, "0,100,100,300,400,99999999,300;", kCurveDone,
                   false},
        ResultCase{"underscore_short", true, "0,1,2,3,4;", kNativeErrorCount, false},
        ResultCase{"underscore_type", true, "4,1,2,3,4,5,6;", kNativeErrorRange, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Repeated points leave no span to divide by: those pieces run straight between the points,
// every move lands on the line between them, and all three equal stays on the point.
TEST_F(Curve, RepeatedPointsDrawStraightPieces) {
    lift_to(0.0f, 0.0f);
    text("0,100,100,100,100,500,100;");
    EXPECT_EQ(kCurveDone, curve_through_points());
    text("0,200,200,200,200,200,200;");
    EXPECT_EQ(kCurveDone, curve_through_points());

    const auto runs = strokes();
    ASSERT_EQ(2u, runs.size());
    for (const TracePoint& p : runs[0]) {
        EXPECT_NEAR(1000.0, p.y, kTolerance);
        EXPECT_GE(p.x, 1000.0 - kTolerance);
        EXPECT_LE(p.x, 5000.0 + kTolerance);
    }
    EXPECT_NEAR(5000.0, runs[0].back().x, 60.0);
    ASSERT_EQ(1u, runs[1].size());
    EXPECT_NEAR(2000.0, runs[1][0].x, kTolerance);
    EXPECT_NEAR(2000.0, runs[1][0].y, kTolerance);
}

}  // namespace

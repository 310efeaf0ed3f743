// Native arcs and circles: every chord point on the circle, the step count of the chord rule,
// the end point exact, circles under unequal user scaling, degenerate arcs, and tick marks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "circles.h"
#include "figure_fixture.h"
#include "move_layer.h"
#include "native_scaling.h"
#include "pen_layer.h"

namespace {

using namespace tolvex;

constexpr double kTolerance = 2.0;

double angle_of(TracePoint p, TracePoint centre) {
    return std::atan2(p.y - centre.y, p.x - centre.x) * 180.0 / M_PI;
}

struct ArcCase {
    const char* name;
    float radius;
    float start_angle;
    float sweep;
    float chord;
    int steps;  // chords from the start point to the end point
};

class NativeArc : public FigureTest, public testing::WithParamInterface<ArcCase> {};

TEST_P(NativeArc, ChordPointsLieOnTheCircleAtTheChordRulesCount) {
    const ArcCase& c = GetParam();
    const TracePoint centre{50000, 40000};
    const double a0 = c.start_angle * M_PI / 180.0;
    const auto vx = static_cast<float>(c.radius * std::cos(a0));
    const auto vy = static_cast<float>(c.radius * std::sin(a0));
    lift_to(static_cast<float>(centre.x) + vx, static_cast<float>(centre.y) + vy);
    pen_state_set(kPenDown);
    native_arc(vx, vy, c.sweep, c.chord);

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    const auto& run = runs[0];
    ASSERT_EQ(static_cast<size_t>(c.steps) + 1, run.size());
    double turned = 0.0;
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_NEAR(c.radius, std::hypot(run[i].x - centre.x, run[i].y - centre.y), kTolerance)
            << "point " << i;
        if (i > 0) {
            double step = angle_of(run[i], centre) - angle_of(run[i - 1], centre);
            step = std::remainder(step, 360.0);
            EXPECT_GT(step * c.sweep, 0.0) << "point " << i << " turns the wrong way";
            turned += step;
        }
    }
    EXPECT_NEAR(c.sweep, turned, 0.1);
    EXPECT_FALSE(error_flag());
}

// 90 degrees at chord 5 takes 18 steps; the default chord at radius 10000 steps
// sqrt(6565.6128 x 10 / 10000) = 2.562 degrees, so 141 chords for a full turn; below one unit of
// radius the step is 45 degrees (the radius rounds to the centre, so a large circle stands in
// with chord 45).
INSTANTIATE_TEST_SUITE_P(
    Sweeps, NativeArc,
    testing::Values(ArcCase{"quarter_at_chord_5", 10000.0f, 0.0f, 90.0f, 5.0f, 18},
                    ArcCase{"clockwise_quarter", 10000.0f, 30.0f, -90.0f, 5.0f, 18},
                    ArcCase{"full_circle_default_chord", 10000.0f, 0.0f, 360.0f, -1.0f, 141},
                    ArcCase{"full_circle_clockwise", 10000.0f, 90.0f, -360.0f, -1.0f, 141},
                    ArcCase{"chord_45", 20000.0f, 0.0f, 180.0f, 45.0f, 4},
                    ArcCase{"odd_sweep", 10000.0f, 10.0f, 101.0f, 5.0f, 21}),
    [](const auto& info) { return std::string(info.param.name); });

// The arc ends exactly on its end point, and a full circle where it began.
TEST_F(FigureTest, ArcEndsOnItsEndPoint) {
    lift_to(10000.0f, 0.0f);
    pen_state_set(kPenDown);
    native_arc(10000.0f, 0.0f, 360.0f, 5.0f);
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_EQ(10000.0f, x);
    EXPECT_EQ(0.0f, y);

    native_arc(10000.0f, 0.0f, 90.0f, 5.0f);
    pen_get_xy(&x, &y);
    EXPECT_NEAR(0.0, x, 0.01);
    EXPECT_NEAR(10000.0, y, 0.01);
}

// With X scaled twice as much as Y, a circle in user units is an ellipse twice as wide as high
// in library units: mapped back, every point lies at the user radius.
TEST_F(FigureTest, CircleStaysACircleInUserUnits) {
    ip_set(0, 0, 20000, 10000);
    scale_set(0.0f, 10000.0f, 0.0f, 10000.0f, kScaleAnisotropic, 0.0f, 0.0f);
    ASSERT_EQ(2.0f, scale_x());
    ASSERT_EQ(1.0f, scale_y());
    // User centre (5000, 5000), start at user (7000, 5000).
    lift_to(14000.0f, 5000.0f);
    pen_state_set(kPenDown);
    native_arc(4000.0f, 0.0f, 360.0f, 5.0f);
    scale_off();

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    ASSERT_GT(runs[0].size(), 60u);
    double widest = 0.0;
    double highest = 0.0;
    for (const TracePoint& p : runs[0]) {
        const double ux = p.x / 2.0 - 5000.0;
        const double uy = p.y - 5000.0;
        EXPECT_NEAR(2000.0, std::hypot(ux, uy), kTolerance);
        widest = std::max(widest, std::fabs(p.x - 10000.0));
        highest = std::max(highest, std::fabs(uy));
    }
    EXPECT_NEAR(4000.0, widest, kTolerance);
    EXPECT_NEAR(2000.0, highest, kTolerance);
}

struct DegenerateArc {
    const char* name;
    float vx;
    float sweep;
    float chord;
};

class UncountableArc : public FigureTest, public testing::WithParamInterface<DegenerateArc> {};

// An arc whose steps cannot be counted draws nothing and records error 1.
TEST_P(UncountableArc, DrawsNothingAndRecordsError1) {
    const DegenerateArc& c = GetParam();
    lift_to(1000.0f, 1000.0f);
    mark_texts();
    pen_state_set(kPenDown);
    native_arc(c.vx, 0.0f, c.sweep, c.chord);

    EXPECT_EQ(0u, texts_since_mark());
    EXPECT_TRUE(error_flag());
    EXPECT_EQ(20, error_code());
}

INSTANTIATE_TEST_SUITE_P(Arcs, UncountableArc,
                         testing::Values(DegenerateArc{"sweep_not_a_number", 1000.0f, NAN, 5.0f},
                                         DegenerateArc{"sweep_infinite", 1000.0f, INFINITY, 5.0f},
                                         DegenerateArc{"radius_infinite", INFINITY, 90.0f, -1.0f},
                                         DegenerateArc{"radius_beyond_any_machine", 1.0e30f, 360.0f,
                                                       -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ticks cross the pen position with the pen down and come back to it.
TEST_F(FigureTest, TicksCrossThePenPosition) {
    lift_to(3000.0f, 2000.0f);
    native_tick_x(100.0f, 200.0f);
    native_tick_y(300.0f, 50.0f);

    const auto runs = strokes();
    ASSERT_EQ(1u, runs.size());
    expect_visits({{3000, 2000},
                   {3000, 2100},
                   {3000, 1800},
                   {3000, 2000},
                   {3300, 2000},
                   {2950, 2000},
                   {3000, 2000}},
                  runs[0]);
}

}  // namespace

// Line types: the pen-down pieces of a dashed move follow the pattern and run on from move to
// move, adaptive types fit whole patterns, type 0 dots the ends, degenerate lengths draw solid,
// and the dashes of a hatch fill line up across its strokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves.h"
#include "figure_fixture.h"
#include "line_types.h"
#include "move_layer.h"
#include "pen_layer.h"
#include "polygons.h"

namespace {

using namespace tolvex;

constexpr double kTolerance = 2.0;

struct Interval {
    double from;
    double to;
};

// The pen-down pieces along the X axis.
std::vector<Interval> down_pieces(const std::vector<std::vector<TracePoint>>& runs) {
    std::vector<Interval> pieces;
    for (const auto& run : runs) {
        pieces.push_back({run.front().x, run.back().x});
    }
    return pieces;
}

class LineType : public FigureTest {
protected:
    // Line type on with an absolute pattern length (library units).
    static void line_type(int8_t type, float length) {
        line_type_on_set(1);
        line_type_set(type);
        line_length_set(kLengthAbsolute, length / 100.0f);
        pattern_restart();
    }

    static void draw_to(float x, float y) {
        pen_state_set(kPenDown);
        pen_move_to(x, y);
    }
};

struct DashCase {
    const char* name;
    int8_t type;
    float length;
    float move;
    std::vector<Interval> pieces;
};

class DashedMove : public LineType, public testing::WithParamInterface<DashCase> {};

TEST_P(DashedMove, PenDownPiecesFollowThePattern) {
    const DashCase& c = GetParam();
    lift_to(0.0f, 0.0f);
    line_type(c.type, c.length);
    draw_to(c.move, 0.0f);

    const auto pieces = down_pieces(strokes());
    ASSERT_EQ(c.pieces.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(c.pieces[i].from, pieces[i].from, kTolerance) << "piece " << i;
        EXPECT_NEAR(c.pieces[i].to, pieces[i].to, kTolerance) << "piece " << i;
    }
}

// From the pattern table: 2 = down 0.5, up 0.5; 3 = down 0.7, up 0.3; 5 = down 0.7, up 0.1,
// down 0.1, up 0.1. The adaptive -2 over 2500 at 1000 fits three patterns of 833.3 and starts
// and ends in the middle of the first element.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DashedMove,
    testing::Values(
        DashCase{"half_and_half", 2, 1000.0f, 2500.0f, {{0, 500}, {1000, 1500}, {2000, 2500}}},
        // A move that ends where a down element begins dips the pen there.
        DashCase{"long_dash", 3, 1000.0f, 2000.0f, {{0, 700}, {1000, 1700}, {2000, 2000}}},
        DashCase{"dash_dot",
                 5,
                 1000.0f,
                 2000.0f,
                 {{0, 700}, {800, 900}, {1000, 1700}, {1800, 1900}, {2000, 2000}}},
        DashCase{"adaptive",
                 -2,
                 1000.0f,
                 2500.0f,
                 {{0, 208.3}, {625, 1041.7}, {1458.3, 1875}, {2291.7, 2500}}},
        DashCase{"infinite_length_is_solid", 2, INFINITY, 2500.0f, {{0, 2500}}},
        DashCase{"not_a_number_is_solid", 2, NAN, 2500.0f, {{0, 2500}}},
        DashCase{"too_fine_for_the_move_is_solid", 2, 1.0f, 3.0e7f, {{0, 3.0e7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The next move goes on where the last one stopped; after a restart the pattern begins again.
TEST_F(LineType, PatternRunsOnFromMoveToMove) {
    lift_to(0.0f, 0.0f);
    line_type(2, 1000.0f);
    draw_to(2500.0f, 0.0f);  // ends 500 into the gap
    draw_to(4000.0f, 0.0f);
    pattern_restart();
    draw_to(4600.0f, 0.0f);

    const auto pieces = down_pieces(strokes());
    ASSERT_EQ(5u, pieces.size());
    EXPECT_NEAR(3000.0, pieces[3].from, kTolerance);
    EXPECT_NEAR(3500.0, pieces[3].to, kTolerance);
    EXPECT_NEAR(4000.0, pieces[4].from, kTolerance);
    EXPECT_NEAR(4500.0, pieces[4].to, kTolerance);
}

// Type 0 marks both ends of every move with a dot and travels up in between.
TEST_F(LineType, TypeZeroDotsTheEnds) {
    lift_to(0.0f, 0.0f);
    line_type(0, 1000.0f);
    draw_to(2500.0f, 0.0f);
    draw_to(2500.0f, 1000.0f);

    // The dot that ends the first move and the one that starts the second are one plunge.
    const auto runs = strokes();
    ASSERT_EQ(3u, runs.size());
    const std::vector<TracePoint> dots = {{0, 0}, {2500, 0}, {2500, 1000}};
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(1u, runs[i].size()) << "dot " << i;
        EXPECT_NEAR(dots[i].x, runs[i][0].x, kTolerance);
        EXPECT_NEAR(dots[i].y, runs[i][0].y, kTolerance);
    }
}

// A pattern length that is a percentage of the window diagonal, before any scaling points: the
// default window from 0 to the upper X and Y limits (500 mm each) stands in, so 4 per cent is
// a pattern of 28.28 mm, and pattern 3 draws 19.80 mm of every 28.28 mm along a 100 mm move.
TEST_F(LineType, PercentOfAnUnsetWindowTakesTheDefaultWindow) {
    lift_to(0.0f, 0.0f);
    line_type_on_set(1);
    line_type_set(3);
    line_length_set(kLengthPercent, 4.0f);
    pattern_restart();
    draw_to(100000.0f, 0.0f);

    const double pattern = 0.04 * std::hypot(500000.0, 500000.0);
    const std::vector<Interval> pieces = down_pieces(strokes());
    ASSERT_EQ(4u, pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(i) * pattern, pieces[i].from, kTolerance) << i;
        EXPECT_NEAR(std::min(100000.0, (static_cast<double>(i) + 0.7) * pattern), pieces[i].to,
                    kTolerance)
            << i;
    }
}

struct HatchCase {
    const char* name;
    int8_t pattern;
    float lo;
    float hi;
};

class HatchDashes : public LineType, public testing::WithParamInterface<HatchCase> {};

// Hatch strokes run back and forth; their dashes still lie at the same x of the fill frame, so
// that the dashes of neighbouring strokes line up.
TEST_P(HatchDashes, LineUpAcrossStrokes) {
    const HatchCase& c = GetParam();
    lift_to(c.lo, c.lo);
    poly_begin();
    rect_abs(c.hi, c.lo + 0.6f * (c.hi - c.lo));
    poly_end();
    line_type(c.pattern, 1000.0f);
    fill_type_set(kFillHatch, 1000.0f, 0.0f);
    poly_fill();

    std::vector<std::vector<Interval>> lines;
    double last_y = -1.0e9;
    for (const auto& run : strokes()) {
        if (std::fabs(run.front().y - last_y) > kTolerance) {
            lines.emplace_back();
            last_y = run.front().y;
        }
        const double a = std::min(run.front().x, run.back().x);
        const double b = std::max(run.front().x, run.back().x);
        lines.back().push_back({a, b});
    }
    ASSERT_GE(lines.size(), 4u);
    auto sorted = [](std::vector<Interval> v) {
        std::sort(v.begin(), v.end(), [](Interval p, Interval q) { return p.from < q.from; });
        return v;
    };
    const std::vector<Interval> first = sorted(lines[0]);
    ASSERT_GE(first.size(), 5u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<Interval> line = sorted(lines[i]);
        ASSERT_EQ(first.size(), line.size()) << "line " << i;
        for (size_t j = 0; j < line.size(); ++j) {
            EXPECT_NEAR(first[j].from, line[j].from, kTolerance) << "line " << i << " dash " << j;
            EXPECT_NEAR(first[j].to, line[j].to, kTolerance) << "line " << i << " dash " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, HatchDashes,
                         testing::Values(HatchCase{"dashes", 2, 250.0f, 9750.0f},
                                         HatchCase{"long_dashes", 3, 250.0f, 9750.0f},
                                         HatchCase{"dash_dot", 5, 250.0f, 9750.0f},
                                         HatchCase{"dots", 1, 250.0f, 9750.0f},
                                         HatchCase{"negative_frame_x", 2, -9750.0f, -250.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

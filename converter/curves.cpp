#include "curves.h"

#include <array>

#include "error_codes.h"
#include "frame.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_reader.h"
#include "native_scaling.h"
#include "numeric.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constexpr int kPieceMoves = 79;
constexpr float kPieceStep = 0.0125f;
// Command values are hundredths of a millimetre.
constexpr float kUnitsPerValue = 10.0f;

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

bool operator==(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// The parameter at which the parabola through A, B, C passes B: 0.25 to 0.75 by the two spans.
float curve_segment(Point a, Point b, Point c) {
    const auto d1 = static_cast<float>(hypot2(b.x - a.x, b.y - a.y));
    const auto d2 = static_cast<float>(hypot2(c.x - b.x, c.y - b.y));
    return d1 / (d1 + d2) * 0.5f + 0.25f;
}

// One coordinate of the parabola with Q(0) = a, Q(t) = b, Q(1) = c.
struct Parabola1 {
    float a;
    float c;
    float q;

    Parabola1(float a_, float b, float c_, float t)
        : a(a_), c(c_), q(((a_ + c_) * t * t - 2.0f * a_ * t + a_ - b) / (2.0f * (t * t - t))) {}

    float at(float s) const { return a + 2.0f * (q - a) * s + (c - 2.0f * q + a) * s * s; }
};

struct Parabola {
    Parabola1 x;
    Parabola1 y;
    float t;

    Parabola(Point a, Point b, Point c, float t_)
        : x(a.x, b.x, c.x, t_), y(a.y, b.y, c.y, t_), t(t_) {}

    Point at(float s) const { return {x.at(s), y.at(s)}; }
};

// A repeated point leaves no parabola to follow (and no span to divide by): that piece runs
// straight.
bool has_repeat(Point a, Point b, Point c) {
    return a == b || b == c;
}

void move_to(Point p) {
    pen_move_to(p.x, p.y);
}

void straight_piece(Point from, Point to) {
    for (int i = 1; i <= kPieceMoves; ++i) {
        const float w = static_cast<float>(i) * kPieceStep;
        move_to({from.x + w * (to.x - from.x), from.y + w * (to.y - from.y)});
    }
}

// From just after P0 to just before P1.
void curve_first(Point p0, Point p1, Point p2) {
    if (has_repeat(p0, p1, p2)) {
        straight_piece(p0, p1);
        return;
    }
    const Parabola q(p0, p1, p2, curve_segment(p0, p1, p2));
    for (int i = 1; i <= kPieceMoves; ++i) {
        move_to(q.at(static_cast<float>(i) * kPieceStep * q.t));
    }
}

// From just after P1 to just before P2.
void curve_last(Point p0, Point p1, Point p2) {
    if (has_repeat(p0, p1, p2)) {
        straight_piece(p1, p2);
        return;
    }
    const Parabola q(p0, p1, p2, curve_segment(p0, p1, p2));
    for (int i = 1; i <= kPieceMoves; ++i) {
        move_to(q.at(q.t + static_cast<float>(i) * kPieceStep * (1.0f - q.t)));
    }
}

// From P1 to P2, turning from the parabola through P0, P1, P2 into the one through P1, P2, P3.
void curve_middle(Point p0, Point p1, Point p2, Point p3) {
    if (has_repeat(p0, p1, p2) || has_repeat(p1, p2, p3)) {
        straight_piece(p1, p2);
        return;
    }
    const Parabola q1(p0, p1, p2, curve_segment(p0, p1, p2));
    const Parabola q2(p1, p2, p3, curve_segment(p1, p2, p3));
    for (int i = 1; i <= kPieceMoves; ++i) {
        const float w = static_cast<float>(i) * kPieceStep;
        const Point a = q1.at(q1.t + w * (1.0f - q1.t));
        const Point b = q2.at(w * q2.t);
        move_to({(1.0f - w) * a.x + w * b.x, (1.0f - w) * a.y + w * b.y});
    }
}

enum class NextPoint { kPoint, kNone, kSingle };

// The further points of a curve: absolute points mapped through the user scaling, or vectors
// scaled and added to the last point.
NextPoint read_next(bool relative, Point last, Point* next) {
    std::array<float, 2> values{};
    const int count = tql_read_reals(values);
    if (count != 2) {
        return count == 1 ? NextPoint::kSingle : NextPoint::kNone;
    }
    Point p{values[0] * kUnitsPerValue, values[1] * kUnitsPerValue};
    if (relative) {
        if (scale_on()) {
            scale_vector(&p.x, &p.y);
        }
        p = last + p;
    } else {
        user_to_plotter(&p.x, &p.y);
    }
    *next = p;
    return NextPoint::kPoint;
}

// Open (type 0) or closed (type 1) through the three first points and those that follow.
int draw_curve(int32_t type, bool relative, const std::array<Point, 3>& first) {
    if (type != 0 && type != 1) {
        return kNativeErrorRange;
    }
    const bool closed = type == 1;
    pen_state_set(kPenUp);
    move_to(closed ? first[1] : first[0]);
    pen_state_set(kPenDown);
    if (!closed) {
        curve_first(first[0], first[1], first[2]);
    }
    std::array<Point, 3> last = first;
    Point next{};
    NextPoint status = NextPoint::kNone;
    while (!output_spent() && (status = read_next(relative, last[2], &next)) == NextPoint::kPoint) {
        curve_middle(last[0], last[1], last[2], next);
        last = {last[1], last[2], next};
    }
    if (closed) {
        curve_middle(last[0], last[1], last[2], first[0]);
        curve_middle(last[1], last[2], first[0], first[1]);
        curve_middle(last[2], first[0], first[1], first[2]);
        pen_state_set(kPenUp);
        move_to(first[0]);
    } else {
        curve_last(last[0], last[1], last[2]);
    }
    return status == NextPoint::kSingle ? kNativeErrorCount : kCurveDone;
}

// The relative curve from the start point through three vectors (in command values).
int curve_rel(int32_t type, Point start, std::array<Point, 3> vectors) {
    pen_relative_set(0);
    if (scale_on()) {
        for (Point& v : vectors) {
            scale_vector(&v.x, &v.y);
        }
    }
    const Point p0 = start + vectors[0];
    const Point p1 = p0 + vectors[1];
    return draw_curve(type, true, {p0, p1, p1 + vectors[2]});
}

Point in_units(float x, float y) {
    return {x * kUnitsPerValue, y * kUnitsPerValue};
}

}  // namespace

void rect_abs(float x, float y) {
    const Point start = pen_point();
    const uint8_t line_type = line_type_on();
    pen_relative_set(0);
    pen_state_set(kPenDown);
    pen_move_to(start.x, y);
    pen_move_to(x, y);
    pen_move_to(x, start.y);
    pen_move_to(start.x, start.y);
    pen_state_set(kPenUp);
    pen_move_to(start.x, start.y);
    pen_relative_set(native_coordinate_mode());
    line_type_on_set(line_type);
}

void rect_rel(float dx, float dy) {
    const Point start = pen_point();
    rect_abs(start.x + dx, start.y + dy);
}

int curve_through_points() {
    std::array<int32_t, 1> type{};
    if (tql_read_int1(type) != 1) {
        return kCurveDone;
    }
    if (type[0] == 2 || type[0] == 3) {
        const Point start = pen_point();
        std::array<float, 4> v{};
        const int count = tql_read_reals(v);
        if (count != 4) {
            return count == kRangeError ? kCurveDone : kNativeErrorCount;
        }
        return curve_rel(type[0] - 2, start,
                         {Point{0.0f, 0.0f}, in_units(v[0], v[1]), in_units(v[2], v[3])});
    }
    std::array<float, 6> v{};
    const int count = tql_read_reals(v);
    if (count != 6) {
        return count == kRangeError ? kCurveDone : kNativeErrorCount;
    }
    pen_relative_set(0);
    std::array<Point, 3> points = {in_units(v[0], v[1]), in_units(v[2], v[3]),
                                   in_units(v[4], v[5])};
    for (Point& p : points) {
        user_to_plotter(&p.x, &p.y);
    }
    return draw_curve(type[0], false, points);
}

int curve_rel_command() {
    std::array<int32_t, 1> type{};
    if (tql_read_int1(type) != 1) {
        return kCurveDone;
    }
    const Point start = pen_point();
    std::array<float, 6> v{};
    const int count = tql_read_reals(v);
    if (count != 6) {
        return count == kRangeError ? kCurveDone : kNativeErrorCount;
    }
    return curve_rel(type[0], start,
                     {in_units(v[0], v[1]), in_units(v[2], v[3]), in_units(v[4], v[5])});
}

}  // namespace tolvex

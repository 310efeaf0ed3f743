/*
 * Offsets the current and next queue segments by the compensation radius and finds the point where
 * the two offset paths meet. Each corner builder offsets both segments in place, accepts ends that
 * nearly touch, and otherwise intersects the paths; the builders with an arc do this only on an
 * inside turn and fall back to straight lines along the arc tangents. offset_line_ends and
 * offset_arc leave directions in the shared geometry state, so what the builders and the getters
 * at the end read depends on the latest of those calls. Because the points are overwritten, a
 * corner_points must be refilled with the programmed ends before it is used again.
 */
#include "offset_geometry.h"

#include <cmath>

#include "arcs.h"
#include "gcode_tables.h"
#include "motion.h"
#include "numeric.h"

namespace tolvex {
namespace {

constexpr uint8_t kCancelCode = 40;
// In coordinate units, tested per axis and strictly: a gap of 4.9 in both X and Y still counts as
// one point, 5.0 in either does not.
constexpr float kCoincident = 5.0f;
// Shorter components are treated as no movement, so rounding noise on an axis-parallel line cannot
// look like a reversal in opposite().
constexpr float kStill = 2.0f;
// In degrees, and negative because on_arc compares it with the angle left before the end of the
// sweep.
constexpr float kOnArcSlack = -1.0f;

// Angles kept between an offset call and its readers. line_angle is in the 0 to 360 form and the
// tangents in the -180 to 180 form, so a difference of the two can exceed a half turn and needs
// normalising.
struct GeometryState {
    float line_angle = 0.0f;
    float arc_start_tangent = 0.0f;
    float arc_end_tangent = 0.0f;
};
constinit GeometryState geometry;

const comp_segment& current() {
    return comp_segment_at(0);
}

const comp_segment& next() {
    return comp_segment_at(1);
}

bool next_cancels() {
    return next().comp_code == kCancelCode;
}

// A cancelling segment runs on the side of the one before it.
int32_t next_side_code() {
    // Code 40 names no side. Passed on to side_angle it would give 0, and a line would slide along
    // its own direction instead of moving sideways. With 41 followed by 40 the result is 41.
    return next_cancels() ? current().comp_code : next().comp_code;
}

float radius() {
    return nc_comp_radius();
}

// A negative distance moves against the given direction, which the start extensions rely on. Z is
// kept.
comp_point moved(const comp_point& p, float distance, float degrees) {
    return {p.x + distance * static_cast<float>(cos_deg(degrees)),
            p.y + distance * static_cast<float>(sin_deg(degrees)), p.z};
}

// Mirrors from through the point through, giving a second point for a tangent line: through (10,
// 0) and from (4, 0) give (16, 0). Z comes from through.
comp_point ahead(const comp_point& through, const comp_point& from) {
    return {2.0f * through.x - from.x, 2.0f * through.y - from.y, through.z};
}

bool finite(const comp_point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A result whose points are not finite gives no corner.
int sound(int result, const corner_points& p) {
    // centre is tested even by builders that do not write it, so the caller must hand in finite
    // values there; the zero defaults of comp_point do.
    const bool ok = finite(p.corner) && finite(p.end_ext) && finite(p.next_ext) &&
                    finite(p.start) && finite(p.end) && finite(p.next_start) && finite(p.centre);
    return ok ? result : 0;
}

// Coefficients of a*x + b*y + c = 0, in double because c is a difference of coordinate products. a
// is 0 for a horizontal line, and a and b are both 0 when the two points are the same.
struct Line {
    double a, b, c;
};

Line line_through(const comp_point& p, const comp_point& q) {
    const double px = p.x;
    const double py = p.y;
    const double qx = q.x;
    const double qy = q.y;
    return {qy - py, px - qx, qx * py - px * qy};
}

// Coefficients of x*x + y*y + p*x + q*y + s = 0. Centre (0, 0) through (5, 0) gives p = 0, q = 0,
// s = -25.
struct Circle {
    double p, q, s;
};

// s follows from requiring that the second point satisfies the equation, so no square root is
// taken and the radius never appears by itself.
Circle circle_about(const comp_point& c, const comp_point& through) {
    const double cx = c.x;
    const double cy = c.y;
    const double x = through.x;
    const double y = through.y;
    return {-2.0 * cx, -2.0 * cy, 2.0 * (cx * x + cy * y) - (x * x + y * y)};
}

// 3 max + min of the differences, in whole units.
int32_t distance_measure(const comp_point& x, const comp_point& r) {
    const float dx = std::fabs(x.x - r.x);
    const float dy = std::fabs(x.y - r.y);
    return whole_degrees(3.0f * std::fmax(dx, dy) + std::fmin(dx, dy));
}

// The nearer of two solutions to r; on a tie the second, unless the tie reference lies on the
// side that the read segment's code names.
const comp_point& choose(const comp_point& first, const comp_point& second, const Line& line,
                         const comp_point& tie, const comp_point& r) {
    const int32_t d1 = distance_measure(first, r);
    const int32_t d2 = distance_measure(second, r);
    if (d1 != d2) {
        return d1 < d2 ? first : second;
    }
    // Only a tie gets here. On a sloped or vertical line first is the solution with the larger Y,
    // on a horizontal one the solution with the larger X, so the order in which line_meets_circle
    // fills its outputs matters. A next segment with code 40 matches neither side and takes the
    // second.
    const uint8_t code = next().comp_code;
    bool first_wins = false;
    if (line.a != 0.0) {
        first_wins = (code == kCompLeft && tie.x <= r.x) || (code == kCompRight && tie.x >= r.x);
    } else {
        first_wins = (code == kCompLeft && tie.y >= r.y) || (code == kCompRight && tie.y <= r.y);
    }
    return first_wins ? first : second;
}

// The two points where the line meets the circle; false when they do not meet (or the line is
// no line, as two concentric circles give).
bool line_meets_circle(const Line& l, const Circle& c, comp_point* x1, comp_point* x2) {
    // Putting x = -(b*y + c) / a into the circle gives y*y + 2*h*y + k = 0. For the line x = 3 and
    // the circle of radius 5 about the origin, h = 0 and k = -16, so y is 4 and -4. A horizontal
    // line cannot be divided by a and is solved for x below.
    if (l.a != 0.0) {
        const double big_a = l.a * l.a + l.b * l.b;
        const double h = (2.0 * l.b * l.c - l.a * l.b * c.p + l.a * l.a * c.q) / big_a / 2.0;
        const double k = (l.c * l.c - l.a * l.c * c.p + l.a * l.a * c.s) / big_a;
        const double disc = h * h - k;
        // Written as a negated test so that a NaN discriminant is also refused. A tangent line
        // gives 0 and two equal points.
        if (!(disc >= 0.0)) {
            return false;
        }
        const double root = std::sqrt(disc);
        const double y1 = root - h;
        const double y2 = -h - root;
        x1->x = static_cast<float>((-(y1 * l.b) - l.c) / l.a);
        x1->y = static_cast<float>(y1);
        x2->x = static_cast<float>((-(y2 * l.b) - l.c) / l.a);
        x2->y = static_cast<float>(y2);
        return true;
    }
    if (l.b == 0.0) {
        return false;
    }
    const double y0 = -l.c / l.b;
    const double disc = (c.p / 2.0) * (c.p / 2.0) - y0 * y0 - c.q * y0 - c.s;
    if (!(disc >= 0.0)) {
        return false;
    }
    const double root = std::sqrt(disc);
    x1->x = static_cast<float>(-c.p / 2.0 + root);
    x2->x = static_cast<float>(-c.p / 2.0 - root);
    x1->y = x2->y = static_cast<float>(y0);
    return true;
}

int line_circle_corner(const Line& line, const Circle& circle, const comp_point& tie,
                       const comp_point& r, const comp_point& arc_start, const comp_point& arc_end,
                       const comp_point& centre, int32_t motion, float z, comp_point* corner) {
    comp_point x1{0, 0, z};
    comp_point x2{0, 0, z};
    if (!line_meets_circle(line, circle, &x1, &x2)) {
        return 0;
    }
    // Only the preferred solution is tested against the arc; the farther one is not tried when it
    // fails. The corner is written even when the result is 0, so callers must go by the result.
    const comp_point chosen = choose(x1, x2, line, tie, r);
    *corner = chosen;
    corner->z = z;
    return on_arc(chosen, centre, arc_start, arc_end, motion) ? 1 : 0;
}

// At start-up and at a cancel the line's end (or start) takes the arc's offset point unless
// the turn, seen from the compensated side, stays below 180 degrees under type B.
bool takes_arc_point(float d, int32_t code) {
    // A left code with d = 30 gives 150, so a nonzero offset type keeps the line's own point; d =
    // -30 gives 210 and the arc's point is taken under any type. One normalising step is enough
    // because the callers' differences stay within 540 degrees either way.
    const float v = code == kCompRight ? angle_norm360(d + 180.0f) : angle_norm360(180.0f - d);
    return !(v < 180.0f && nc_offset_type() != 0);
}

// Z is left alone, so the point keeps the height of its own segment.
void take_xy(comp_point* to, const comp_point& from) {
    to->x = from.x;
    to->y = from.y;
}

}  // namespace

float line_angle(float dx, float dy) {
    // The axis cases come first to avoid dividing by zero and to give exact angles. A zero-length
    // move has direction 0.
    if (dy == 0.0f) {
        return dx >= 0.0f ? 0.0f : 180.0f;
    }
    if (dx == 0.0f) {
        return dy >= 0.0f ? 90.0f : 270.0f;
    }
    // The arctangent is taken in the first quadrant and then mirrored: (-1, -1) gives 45, then
    // 135, then 225.
    auto a = static_cast<float>(atan_deg(std::fabs(dy / dx)));
    if (dx < 0.0f) {
        a = 180.0f - a;
    }
    if (dy < 0.0f) {
        a = 360.0f - a;
    }
    return a;
}

// Only one turn is added or removed, so the input must lie from -360 to below 720: 725 would give
// 365.
float angle_norm360(float a) {
    if (a < 0.0f) {
        return a + 360.0f;
    }
    if (a >= 360.0f) {
        return a - 360.0f;
    }
    return a;
}

// 270 gives -90, while 180 and -180 both give 180.
float angle_norm180(float a) {
    const float b = angle_norm360(a);
    return b <= 180.0f ? b : b - 360.0f;
}

int32_t whole_degrees(float a) {
    // Half a hundredth is added away from zero before truncation, so an angle just short of a
    // whole degree is not lost to float noise. The scaled value saturates at the int32 limits and
    // NaN gives 0.
    const double scaled = static_cast<double>(a) * 100.0 + (a < 0.0f ? -0.5 : 0.5);
    return truncate_i32(scaled) / 100;
}

float side_angle(int32_t code) {
    if (code == kCompLeft) {
        return 90.0f;
    }
    if (code == kCompRight) {
        return -90.0f;
    }
    return 0.0f;
}

// The corner takes q whole, Z included, and is left untouched when the points differ.
int coincident(const comp_point& p, const comp_point& q, comp_point* corner) {
    if (std::fabs(p.x - q.x) < kCoincident && std::fabs(p.y - q.y) < kCoincident) {
        *corner = q;
        return 1;
    }
    return 0;
}

// One reversed axis is enough: (10, 10) against (10, -10) gives 1. Perpendicular axis-parallel
// directions give 0, since each product is zero.
int opposite(const comp_point& a, const comp_point& b, const comp_point& c, const comp_point& d) {
    const auto significant = [](float v) { return std::fabs(v) < kStill ? 0.0f : v; };
    const float abx = significant(b.x - a.x);
    const float aby = significant(b.y - a.y);
    const float cdx = significant(d.x - c.x);
    const float cdy = significant(d.y - c.y);
    return (cdy * aby < 0.0f || cdx * abx < 0.0f) ? 1 : 0;
}

void offset_line(int32_t code, comp_point* start, comp_point* end, comp_point* start_ext,
                 comp_point* end_ext) {
    // The radius may be negative, which moves the line to the other side; the extensions use its
    // magnitude so that they still point back and on. For (0, 0) to (100, 0), code 41 and radius
    // 10, the ends become (0, 10) and (100, 10) and the extensions (-10, 10) and (110, 10).
    const float r = radius();
    const float theta = line_angle(end->x - start->x, end->y - start->y);
    const float phi = theta + side_angle(code);
    *start = moved(*start, r, phi);
    *end = moved(*end, r, phi);
    *start_ext = moved(*start, -std::fabs(r), theta);
    *end_ext = moved(*end, std::fabs(r), theta);
}

void offset_line_ends(const comp_segment& segment, int32_t side_code, comp_point* start,
                      comp_point* end, comp_point* start_ext, comp_point* end_ext) {
    const float r = radius();
    // Taken before either end moves: when only one end is offset, the line through the results is
    // tilted and no longer has the programmed direction.
    const float theta = line_angle(end->x - start->x, end->y - start->y);
    const float phi = theta + side_angle(side_code);
    geometry.line_angle = theta;
    const bool start_up = nc_comp_idle() == 1;
    const bool cancels = segment.comp_code == kCancelCode;
    if (!cancels) {
        *end = moved(*end, r, phi);
    }
    if (!start_up) {
        *start = moved(*start, r, phi);
    }
    *start_ext = moved(*start, -std::fabs(r), theta);
    *end_ext = moved(*end, std::fabs(r), theta);
}

bool offset_arc(const comp_segment& segment, int32_t side_code, comp_point* start, comp_point* end,
                comp_point* centre, comp_point* start_ext, comp_point* end_ext) {
    const int32_t motion = segment.motion_mode;
    float start_radius = 0.0f;
    float end_radius = 0.0f;
    if (segment.r != 0.0f) {
        arc_centre_from_radius(start->x, start->y, end->x, end->y, segment.r, motion, &centre->x,
                               &centre->y);
        // The sign of R must not reach the radii, because a negative radius further down means a
        // point thrown across the centre.
        start_radius = end_radius = std::fabs(segment.r);
    } else {
        centre->x = start->x + segment.i;
        centre->y = start->y + segment.j;
        // The two radii are kept apart, since a programmed end need not lie exactly on the circle
        // through the start.
        start_radius = static_cast<float>(hypot2(segment.i, segment.j));
        end_radius = static_cast<float>(hypot2(end->x - centre->x, end->y - centre->y));
    }
    centre->z = start->z;
    float alpha = line_angle(start->x - centre->x, start->y - centre->y);
    float beta = line_angle(end->x - centre->x, end->y - centre->y);
    // The left side is outside a clockwise arc and inside a counter-clockwise one, hence the sign
    // change. With arc radius 50 and compensation radius 10, G03 on the left gives 40 and on the
    // right 60.
    const float r = motion == kMotionG03 ? -radius() : radius();
    if (side_code == kCompLeft) {
        start_radius += r;
        end_radius += r;
    } else if (side_code == kCompRight) {
        start_radius -= r;
        end_radius -= r;
    }
    start->x = centre->x + start_radius * static_cast<float>(cos_deg(alpha));
    start->y = centre->y + start_radius * static_cast<float>(sin_deg(alpha));
    end->x = centre->x + end_radius * static_cast<float>(cos_deg(beta));
    end->y = centre->y + end_radius * static_cast<float>(sin_deg(beta));
    // An inside offset larger than the arc puts the points across the centre. The negative radius
    // has already done that above, so the angles are turned only now; turning them earlier would
    // cancel the flip.
    if (start_radius < 0.0f) {
        alpha += 180.0f;
        beta += 180.0f;
    }
    const float turn = motion == kMotionG03 ? 90.0f : -90.0f;
    geometry.arc_start_tangent = angle_norm180(alpha + turn);
    geometry.arc_end_tangent = angle_norm180(beta + turn);
    // The start extension lies behind the offset start and the end extension beyond the offset
    // end, both along the tangent. ahead() and is_outside_turn depend on this.
    const float reach = std::fabs(radius());
    *start_ext = moved(*start, reach, alpha - turn);
    *end_ext = moved(*end, reach, beta + turn);
    // A zero offset radius leaves a point, not an arc: no tangent and no sweep exist.
    return start_radius != 0.0f && end_radius != 0.0f;
}

int intersect_lines(const comp_point& p0, const comp_point& p1, const comp_point& q0,
                    const comp_point& q1, comp_point* corner) {
    const Line l0 = line_through(p0, p1);
    const Line l1 = line_through(q0, q1);
    const double det = l1.a * l0.b - l1.b * l0.a;
    // Only exactly parallel lines stop here and take an existing end point. Nearly parallel ones
    // give a distant crossing, which check_line_corner then judges.
    if (det == 0.0) {
        *corner = next_cancels() ? p1 : q0;
    } else {
        corner->x = static_cast<float>((l1.b * l0.c - l1.c * l0.b) / det);
        corner->y = static_cast<float>((l1.c * l0.a - l1.a * l0.c) / det);
        corner->z = p1.z;
    }
    return check_line_corner(p0, p1, q0, q1, corner);
}

int check_line_corner(const comp_point& p0, const comp_point& p1, const comp_point& q0,
                      const comp_point& q1, comp_point* corner) {
    const comp_point x = *corner;
    bool fallback = false;
    // The crossing is placed along both lines. Short of p1 but not before p0, the first line is
    // just trimmed: 1. Before p0 it gives 0 if it lies past q0, else an end point replaces it.
    // From p1 on, a crossing past q1 is also replaced, one past q0 gives 1, and one that both
    // lines must be extended to reach gives 2. For (0, 0) to (10, 0) and (20, 5) to (20, 15) the
    // crossing (20, 0) gives 2.
    if (opposite(p0, p1, p1, x) != 0) {
        if (opposite(p0, p1, p0, x) == 0) {
            return 1;
        }
        if (opposite(q1, q0, q0, x) != 0) {
            return 0;
        }
        fallback = true;
    } else if (opposite(q1, q0, q1, x) != 0) {
        fallback = true;
    } else {
        return opposite(q1, q0, q0, x) != 0 ? 1 : 2;
    }
    if (fallback) {
        *corner = next_cancels() ? p1 : q0;
    }
    return 1;
}

int intersect_line_circle(const comp_point& line_start, const comp_point& line_end,
                          const comp_point& arc_start, const comp_point& arc_end,
                          const comp_point& centre, int32_t motion, comp_point* corner) {
    // The solution nearest the end of the incoming line wins, and the line's start settles ties.
    // The circle runs through the offset arc start, so a differing end radius has no influence
    // here.
    return line_circle_corner(line_through(line_start, line_end), circle_about(centre, arc_start),
                              line_start, line_end, arc_start, arc_end, centre, motion, line_end.z,
                              corner);
}

int intersect_circle_line(const comp_point& arc_start, const comp_point& arc_end,
                          const comp_point& line_start, const comp_point& line_end,
                          const comp_point& centre, int32_t motion, comp_point* corner) {
    // Here the solution nearest the start of the outgoing line wins, while Z comes from the arc's
    // end.
    return line_circle_corner(line_through(line_start, line_end), circle_about(centre, arc_start),
                              arc_start, line_start, arc_start, arc_end, centre, motion, arc_end.z,
                              corner);
}

int intersect_circles(const comp_point& a0, const comp_point& a1, const comp_point& b0,
                      const comp_point& b1, const comp_point& c0, const comp_point& c1,
                      int32_t second_motion, comp_point* corner) {
    const Circle first = circle_about(c0, a0);
    const Circle second = circle_about(c1, b0);
    // Subtracting the two circle equations leaves the line through their common points. Radius 5
    // about (0, 0) and about (8, 0) gives 16x - 64 = 0, so x = 4 and y is 3 or -3. Only the second
    // arc's sweep is checked afterwards.
    const Line radical{first.p - second.p, first.q - second.q, first.s - second.s};
    return line_circle_corner(radical, second, a0, a1, b0, b1, c1, second_motion, a1.z, corner);
}

bool on_arc(const comp_point& x, const comp_point& c, const comp_point& p, const comp_point& q,
            int32_t motion) {
    float angle = line_angle(x.x - c.x, x.y - c.y);
    const float u = line_angle(p.x - c.x, p.y - c.y);
    const float v = line_angle(q.x - c.x, q.y - c.y);
    // Both directions are treated as a clockwise sweep from a down to b, so a G03 arc is read from
    // its end to its start. Equal angles become a full circle. For G02 from 90 to 0, a point at
    // 359.5 becomes -0.5 and passes within the slack.
    const float a = motion == kMotionG02 ? u : v;
    float b = motion == kMotionG02 ? v : u;
    if (a <= b) {
        b -= 360.0f;
    }
    if (angle > a) {
        angle -= 360.0f;
    }
    return angle - b >= kOnArcSlack;
}

int is_outside_turn(const comp_point& first_end, const comp_point& end_ext,
                    const comp_point& next_start_ext, const comp_point& next_start) {
    // The turn is the next path's entry direction minus the current path's exit direction. It
    // needs no normalising because only its sine is used: 270 and -90 agree.
    float t = line_angle(next_start.x - next_start_ext.x, next_start.y - next_start_ext.y) -
              line_angle(end_ext.x - first_end.x, end_ext.y - first_end.y);
    if (radius() < 0.0f) {
        t = -t;
    }
    // Whole degrees make a turn of less than about one degree count as straight, so noise cannot
    // turn a smooth joint into an outside corner. On the left, a right turn of 90 gives -90 and
    // counts as outside.
    const int32_t whole = whole_degrees(t);
    const uint8_t code = current().comp_code;
    const int32_t v = code == kCompLeft ? whole : code == kCompRight ? -whole : 0;
    return sin_deg(static_cast<float>(v)) < 0.0 ? 1 : 0;
}

int corner_line_line(corner_points* p) {
    comp_point start_ext;
    comp_point next_end_ext;
    // Uses offset_line, so both ends move even at start-up or a cancel, and the stored line angle
    // stays that of an earlier call.
    offset_line(current().comp_code, &p->start, &p->end, &start_ext, &p->end_ext);
    offset_line(next_side_code(), &p->next_start, &p->next_end, &p->next_ext, &next_end_ext);
    if (coincident(p->end, p->next_start, &p->corner) != 0) {
        return sound(1, *p);
    }
    return sound(intersect_lines(p->start, p->end, p->next_start, p->next_end, &p->corner), *p);
}

int corner_line_arc(corner_points* p) {
    comp_point start_ext;
    comp_point next_end_ext;
    const int32_t side = current().comp_code;
    offset_line_ends(current(), side, &p->start, &p->end, &start_ext, &p->end_ext);
    comp_point centre;
    if (!offset_arc(next(), next_side_code(), &p->next_start, &p->next_end, &centre, &p->next_ext,
                    &next_end_ext)) {
        return 0;
    }
    const bool start_up = nc_comp_idle() == 1;
    if (start_up) {
        // Compares the line with the tangent where the arc begins. If the arc's point is taken,
        // the line's end and the arc's start coincide and the test below yields corner 1 at once.
        const float d = angle_norm180(geometry.line_angle) - geometry.arc_start_tangent;
        if (takes_arc_point(d, side)) {
            take_xy(&p->end, p->next_start);
        }
    } else if (next_cancels()) {
        const float d = geometry.arc_end_tangent - geometry.line_angle;
        if (takes_arc_point(d, side)) {
            take_xy(&p->start, p->next_start);
        }
    }
    int result = 0;
    // The order matters: touching ends need no intersection, and the circle is tried only on an
    // inside turn, where the paths really cross.
    if (coincident(p->end, p->next_start, &p->corner) != 0 ||
        (is_outside_turn(p->end, p->end_ext, p->next_ext, p->next_start) == 0 &&
         intersect_line_circle(p->start, p->end, p->next_start, p->next_end, centre,
                               next().motion_mode, &p->corner) != 0)) {
        if (next_cancels()) {
            p->start = moved(p->start, radius(), geometry.line_angle + side_angle(side));
        }
        result = 1;
    } else {
        // With no crossing on the arc itself, the line is met with the arc's start tangent.
        // next_ext lies behind the arc start, so its mirror image gives the second point of that
        // tangent in the travel direction.
        const comp_point tangent = ahead(p->next_start, p->next_ext);
        if (intersect_lines(p->start, p->end, p->next_start, tangent, &p->corner) != 0) {
            result = 2;
        } else {
            // The lines gave no usable corner; offset type 1 still reports 2 with the corner as
            // intersect_lines left it, other types report none.
            result = nc_offset_type() == 1 ? 2 : 0;
        }
    }
    return sound(result, *p);
}

int corner_arc_line(corner_points* p) {
    comp_point start_ext;
    comp_point next_end_ext;
    const int32_t side = current().comp_code;
    if (!offset_arc(current(), side, &p->start, &p->end, &p->centre, &start_ext, &p->end_ext)) {
        return 0;
    }
    const float start_tangent = geometry.arc_start_tangent;
    const float end_tangent = geometry.arc_end_tangent;
    offset_line_ends(next(), next_side_code(), &p->next_start, &p->next_end, &p->next_ext,
                     &next_end_ext);
    const bool start_up = nc_comp_idle() == 1;
    if (start_up) {
        if (takes_arc_point(geometry.line_angle - start_tangent, side)) {
            take_xy(&p->next_end, p->end);
        }
    } else if (next_cancels()) {
        if (takes_arc_point(end_tangent - geometry.line_angle, side)) {
            // The line then starts exactly at the arc's offset end, so the coincidence test that
            // follows accepts it as corner 1.
            take_xy(&p->next_start, p->end);
        }
    }
    if (coincident(p->end, p->next_start, &p->corner) != 0) {
        return sound(1, *p);
    }
    if (is_outside_turn(p->end, p->end_ext, p->next_ext, p->next_start) == 0 &&
        intersect_circle_line(p->start, p->end, p->next_start, p->next_end, p->centre,
                              current().motion_mode, &p->corner) != 0) {
        return sound(1, *p);
    }
    // The mirror image of end_ext lies behind the arc's end, so the line from it to the end runs
    // along the exit tangent. Only a result of 2 is accepted from it; a result of 1 is treated
    // like a failure.
    const comp_point tangent = ahead(p->end, p->end_ext);
    if (intersect_lines(tangent, p->end, p->next_start, p->next_end, &p->corner) == 2) {
        return sound(2, *p);
    }
    if (!next_cancels()) {
        p->corner = p->end;
    }
    return sound(nc_offset_type() == 1 ? 2 : 0, *p);
}

int corner_arc_arc(corner_points* p) {
    comp_point start_ext;
    comp_point next_end_ext;
    comp_point next_centre;
    // Stops after the first arc if that one collapses. When both are offset, the second call
    // overwrites the stored tangents, so the getters then describe the next arc.
    if (!offset_arc(current(), current().comp_code, &p->start, &p->end, &p->centre, &start_ext,
                    &p->end_ext) ||
        !offset_arc(next(), next_side_code(), &p->next_start, &p->next_end, &next_centre,
                    &p->next_ext, &next_end_ext)) {
        return 0;
    }
    if (coincident(p->end, p->next_start, &p->corner) != 0) {
        return sound(1, *p);
    }
    if (is_outside_turn(p->end, p->end_ext, p->next_ext, p->next_start) == 0 &&
        intersect_circles(p->start, p->end, p->next_start, p->next_end, p->centre, next_centre,
                          next().motion_mode, &p->corner) != 0) {
        return sound(1, *p);
    }
    const comp_point t1 = ahead(p->end, p->end_ext);
    const comp_point t2 = ahead(p->next_start, p->next_ext);
    int result = intersect_lines(t1, p->end, p->next_start, t2, &p->corner);
    // A result of 1 on tangent lines is not an ordinary corner of the arcs themselves, so the next
    // arc's start is used with the extension points. A result of 0 stays 0 whatever the offset
    // type.
    if (result == 1) {
        p->corner = p->next_start;
        result = 2;
    }
    return sound(result, *p);
}

// Holds the angle before the offset, from 0 up to 360, and is refreshed only by the builders that
// join a line with an arc.
float comp_line_angle() {
    return geometry.line_angle;
}

float comp_arc_start_tangent() {
    return geometry.arc_start_tangent;
}

float comp_arc_end_tangent() {
    return geometry.arc_end_tangent;
}

}  // namespace tolvex

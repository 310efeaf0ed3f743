/*
 * Turns circular moves into runs of short straight ones. The arc entry points work out a start, a
 * target and a centre in the active plane, take the signed sweep from arc_sweep and let
 * arc_interpolate emit the points before the end; the end comes last, from the target as given.
 * The two NC forms start at nc_position, while the compensated arc starts at last_emitted, which
 * nc_move_to_recorded updates. Chords go out as absolute positions, so the NC forms resolve
 * increments before the incremental flag is overwritten.
 */
#include "arcs.h"

#include <array>
#include <cmath>
#include <limits>

#include "compensation.h"
#include "error_codes.h"
#include "executor.h"
#include "frame.h"
#include "motion.h"
#include "move_layer.h"
#include "nc_block.h"
#include "numeric.h"

namespace tolvex {
namespace {

constexpr float kDegenerate = 10.0f;  // 0.01 mm
constexpr float kSmallRadius = 4000.0f;
constexpr float kSmallRadiusStep = 5.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPerChord = 0.0028571428f;  // 1 / 350 units
constexpr float kChordFactor = 6565.6128f;  // 2 (180 / pi)^2
constexpr float kMaxStep = 45.0f;
// Every arc inside the machine's 23-bit range has a smaller radius; beyond it the step count
// would leave the integer range.
constexpr int kRadiusBits = 25;

// Start of the next compensated arc; only nc_move_to_recorded and nc_last_emitted_set write it.
constinit comp_point last_emitted;

// The arc's plane axes: first and second span the plane, linear is normal to it.
struct PlaneAxes {
    int first;
    int second;
    int linear;
};

// The axis pairs run in cyclic order (XY, ZX, YZ), so a positive sweep turns the same way about
// the normal in each plane. For an unknown plane the result is null and the callers emit nothing.
const PlaneAxes* plane_axes() {
    static constexpr PlaneAxes kG17 = {kAxisX, kAxisY, kAxisZ};
    static constexpr PlaneAxes kG18 = {kAxisZ, kAxisX, kAxisY};
    static constexpr PlaneAxes kG19 = {kAxisY, kAxisZ, kAxisX};
    switch (nc_plane()) {
        case kPlaneXY:
            return &kG17;
        case kPlaneZX:
            return &kG18;
        case kPlaneYZ:
            return &kG19;
        default:
            return nullptr;
    }
}

// One arc in plane coordinates: start (a0, b0, c0), target (a, b, c).
struct PlaneArc {
    const PlaneAxes* axes;
    float a0, b0, c0;
    float a, b, c;
};

void plane_move_to(const PlaneAxes& axes, float a, float b, float c) {
    std::array<float, 3> p{};
    p[axes.first] = a;
    p[axes.second] = b;
    p[axes.linear] = c;
    nc_move_to(p[kAxisX], p[kAxisY], p[kAxisZ]);
}

// The start from the current position; the target absolute.
PlaneArc plane_arc(const PlaneAxes& axes, const std::array<float, 3>& words) {
    PlaneArc arc{&axes,
                 nc_position(axes.first),
                 nc_position(axes.second),
                 nc_position(axes.linear),
                 words[axes.first],
                 words[axes.second],
                 words[axes.linear]};
    // Must run before the flag is switched to absolute: from a start of 5000, a word of 2000
    // becomes the target 7000.
    if (nc_incremental() == kIncremental) {
        arc.a += arc.a0;
        arc.b += arc.b0;
        arc.c += arc.c0;
    }
    return arc;
}

void straight_to_end(const PlaneArc& arc) {
    nc_incremental_set(kAbsolute);
    plane_move_to(*arc.axes, arc.a, arc.b, arc.c);
}

// A zero start vector gives a NaN sweep, which fails here.
bool is_sound(float u, float v, float sweep) {
    const double r = hypot2(u, v);
    return std::isfinite(sweep) && std::isfinite(r) && r > 0.0 &&
           fits_bits(static_cast<float>(r), kRadiusBits);
}

// The chords from the start to just before the end; the linear axis moves by equal parts.
void arc_interpolate(const PlaneArc& arc, float ca, float cb, float u, float v, float sweep) {
    nc_incremental_set(kAbsolute);
    const float r = static_cast<float>(hypot2(u, v));
    // For a sweep of 90 and a radius of 10000 the nominal step of about 2.005 becomes 45 steps of
    // 2 degrees.
    float step = chord_step(sweep, arc_step_angle(r), r);
    // The divisor is the number of steps; it need not be whole when chord_step returns the chord
    // angle.
    const float dz = (arc.c - arc.c0) / std::fabs(sweep / step);
    if (sweep < 0.0f) {
        sweep = -sweep;
        step = -step;
    }
    float linear = arc.c0;
    // Stops before the full sweep: the caller emits the end from the target, so rounding in the
    // summed angles does not reach it.
    for (float angle = step; std::fabs(angle) < std::fabs(sweep) && !output_spent();
         angle += step) {
        float sine = 0.0f;
        float cosine = 0.0f;
        sin_cos_deg(angle, &sine, &cosine);
        linear += dz;
        plane_move_to(*arc.axes, cosine * u - sine * v + ca, sine * u + cosine * v + cb, linear);
    }
}

void arc_emit(const PlaneArc& arc, float ca, float cb, float u, float v, float sweep) {
    if (!is_sound(u, v, sweep)) {
        error_set(kNcErrorIncomplete);
        straight_to_end(arc);
        return;
    }
    arc_interpolate(arc, ca, cb, u, v, sweep);
    plane_move_to(*arc.axes, arc.a, arc.b, arc.c);
}

// Compares exactly and within the plane only; the linear axis may differ, as in a full helical
// turn.
bool at_start(const PlaneArc& arc) {
    return arc.a == arc.a0 && arc.b == arc.b0;
}

}  // namespace

void nc_arc_centre_form(float x, float y, float z, float i, float j, float k, int32_t motion) {
    const PlaneAxes* axes = plane_axes();
    if (axes == nullptr) {
        return;
    }
    const std::array<float, 3> offsets = {i, j, k};
    const float oi = offsets[axes->first];
    const float oj = offsets[axes->second];
    const PlaneArc arc = plane_arc(*axes, {x, y, z});
    // Offsets this small give no usable radius: with both at zero nothing moves, otherwise the
    // move goes straight to the target.
    if (std::fabs(oi) <= kDegenerate && std::fabs(oj) <= kDegenerate) {
        if (oi != 0.0f || oj != 0.0f) {
            straight_to_end(arc);
        }
        return;
    }
    const float ca = arc.a0 + oi;
    const float cb = arc.b0 + oj;
    // Offsets point from start to centre, so their negation is the start vector. In G17, from (0,
    // 0) with I 10000 to (10000, 10000) under G02, the angles are 180 and 90, a sweep of -90.
    const float sweep = arc_sweep(-oi, -oj, arc.a - ca, arc.b - cb, motion);
    // Equal angles at different points: no arc leads there.
    if (std::fabs(sweep) == 360.0f && !at_start(arc)) {
        straight_to_end(arc);
        return;
    }
    arc_emit(arc, ca, cb, -oi, -oj, sweep);
}

void nc_arc_radius_form(float x, float y, float z, float r, int32_t motion) {
    const PlaneAxes* axes = plane_axes();
    if (axes == nullptr) {
        return;
    }
    const PlaneArc arc = plane_arc(*axes, {x, y, z});
    // Points this close cannot place a centre; returning here also keeps the distance in
    // arc_centre_from_radius away from zero.
    if (std::fabs(arc.a0 - arc.a) <= kDegenerate && std::fabs(arc.b0 - arc.b) <= kDegenerate) {
        if (!at_start(arc)) {
            straight_to_end(arc);
        }
        return;
    }
    float ca = 0.0f;
    float cb = 0.0f;
    arc_centre_from_radius(arc.a0, arc.b0, arc.a, arc.b, r, motion, &ca, &cb);
    const float u = arc.a0 - ca;
    const float v = arc.b0 - cb;
    const float sweep = arc_sweep(u, v, arc.a - ca, arc.b - cb, motion);
    if (std::fabs(sweep) == 360.0f && !at_start(arc)) {
        straight_to_end(arc);
        return;
    }
    arc_emit(arc, ca, cb, u, v, sweep);
}

void comp_arc_to(float x, float y, float z, int32_t motion) {
    const PlaneAxes* axes = plane_axes();
    if (axes == nullptr || nc_plane() != kPlaneXY) {
        return;
    }
    const comp_point centre = comp_arc_centre();
    const PlaneArc arc{axes, last_emitted.x, last_emitted.y, last_emitted.z, x, y, z};
    nc_incremental_set(kAbsolute);
    const float u = arc.a0 - centre.x;
    const float v = arc.b0 - centre.y;
    const float sweep = arc_sweep(u, v, x - centre.x, y - centre.y, motion);
    if (is_sound(u, v, sweep)) {
        arc_interpolate(arc, centre.x, centre.y, u, v, sweep);
    } else {
        error_set(kNcErrorIncomplete);  // the arc has no centre apart from its start
    }
    // Runs in both cases, so an arc without a usable centre becomes a straight move and the next
    // one still starts from here.
    nc_move_to_recorded(x, y, z);
}

void nc_move_to_recorded(float x, float y, float z) {
    nc_move_to(x, y, z);
    last_emitted = {x, y, z};
}

comp_point nc_last_emitted() {
    return last_emitted;
}

void nc_last_emitted_set(const comp_point& point) {
    last_emitted = point;
}

float arc_step_angle(float r) {
    if (r < kSmallRadius) {
        return kSmallRadiusStep;
    }
    // Circumference over 350 units is the chord count: a radius of 10000 gives about 179.5 chords
    // of 2.005 degrees. At 4000 the result is about 5.01, close to the fixed step used below that
    // radius.
    return 360.0f / (r * kTwoPi * kPerChord);
}

float chord_angle(float tolerance, float r) {
    if (!(r >= 1.0f)) {
        return kMaxStep;
    }
    const auto angle = static_cast<float>(sqrt_f(kChordFactor * std::fabs(tolerance) / r));
    return angle < kMaxStep ? angle : kMaxStep;
}

float chord_step(float sweep, float nominal, float r) {
    float tolerance = 1.0f;
    // A negative nominal asks for the chord angle alone, with ten times the tolerance.
    if (nominal < 0.0f) {
        nominal = 0.0f;
        tolerance = 10.0f;
    }
    const float chord = chord_angle(tolerance, r);
    float w = std::fmod(nominal, 360.0f);
    // Folds the nominal angle into 0 to 180: 270 counts as 90.
    if (w > 180.0f) {
        w = 360.0f - w;
    }
    if (nominal != 0.0f && w != 0.0f) {
        // A positive sweep rounds the count up: 90 / 2.005 truncates to 44 and leaves a remainder,
        // so 45.
        float n = std::trunc(sweep / w);
        if (sweep > n * w) {
            n += 1.0f;
        }
        // No whole step fits a negative sweep shorter than w: the chord angle alone.
        const float step = n != 0.0f ? sweep / n : -std::numeric_limits<float>::infinity();
        return step > chord ? step : chord;
    }
    const float whole = std::fmod(std::trunc(nominal), 360.0f) != 0.0f ? nominal : 0.0f;
    return whole > chord ? whole : chord;
}

float vector_angle(float u, float v) {
    // The arc cosine covers only 0 to 180 degrees, so the sign of v picks the half: (0, -1) gives
    // 90 and then 270.
    const auto angle = static_cast<float>(acos_deg(static_cast<float>(u / hypot2(u, v))));
    return v < 0.0f ? 360.0f - angle : angle;
}

float arc_sweep(float start_u, float start_v, float end_u, float end_v, int32_t motion) {
    // From 350 to 10 degrees d is -340, which G02 keeps and G03 turns into 20. A NaN fails both
    // comparisons and is returned as NaN.
    const float d = vector_angle(end_u, end_v) - vector_angle(start_u, start_v);
    const bool clockwise = motion == kMotionG02;
    if (d > 0.0f) {
        return clockwise ? d - 360.0f : d;
    }
    if (d == 0.0f) {
        return clockwise ? -360.0f : 360.0f;
    }
    return clockwise ? d : d + 360.0f;
}

void arc_centre_from_radius(float a0, float b0, float a1, float b1, float r, int32_t motion,
                            float* centre_a, float* centre_b) {
    const float dx = a1 - a0;
    const float dy = b1 - b0;
    const auto d = static_cast<float>(hypot2(dx, dy));
    const float radius = std::fabs(r);
    // At exactly twice the radius this is the midpoint; farther apart, the centre lies one radius
    // from the start.
    if (d >= 2.0f * radius) {
        *centre_a = a0 + radius * dx / d;
        *centre_b = b0 + radius * dy / d;
        return;
    }
    const float ratio = r / d;
    // Distance from the chord's midpoint to the centre, as a fraction of the chord. With points
    // 10000 apart and r 10000, h is 0.866 and the candidates lie 8660 to either side.
    const auto h = static_cast<float>(sqrt_f(ratio * ratio - 0.25f));
    const float ma = (a0 + a1) / 2.0f;
    const float mb = (b0 + b1) / 2.0f;
    const float c1a = std::trunc(ma - h * dy);
    const float c1b = std::trunc(mb + h * dx);
    const float c2a = std::trunc(ma + h * dy);
    const float c2b = std::trunc(mb - h * dx);
    // This cross product is positive when the first candidate lies left of the direction from
    // start to end. G02 with a positive r then takes the second, on the right, as a short
    // clockwise arc needs; a negative r and G03 each flip the choice.
    float test = (c1b - b1) * dx - (c1a - a1) * dy;
    if (r < 0.0f) {
        test = -test;
    }
    if (motion != kMotionG02) {
        test = -test;
    }
    const bool second = test >= 0.0f;
    *centre_a = second ? c2a : c1a;
    *centre_b = second ? c2b : c1b;
}

}  // namespace tolvex

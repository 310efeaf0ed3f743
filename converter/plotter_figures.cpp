/*
 * Turns the figure commands into pen moves, arcs and recorded polygons. Each command reads its
 * values first and draws nothing if they are missing, short or out of range. Coordinates are
 * mapped by user_to_plotter and lengths or offsets by user_vector, and the result goes to
 * native_arc or to the polygon recorder, which then fills or edges it. The tick commands share the
 * lengths kept in ticks and measure them against the P1-P2 box.
 */
#include "plotter_figures.h"

#include <array>
#include <span>

#include "circles.h"
#include "curves.h"
#include "error_codes.h"
#include "labels.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_scaling.h"
#include "numeric.h"
#include "pen_layer.h"
#include "plotter_pen.h"
#include "polygons.h"

namespace tolvex {
namespace {

constexpr float kNativeUnit = 10.0f;
constexpr float kDefaultChord = -1.0f;
constexpr float kWedgeChord = 5.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kDefaultTick = 0.005f;

// Tick lengths as fractions of the P1-P2 distance: the default 0.005 is half a per cent of it.
struct TickState {
    float positive = kDefaultTick;
    float negative = kDefaultTick;
};
constinit TickState ticks;

// A user vector in library units: scaled while user scaling is on.
Point user_vector(float x, float y) {
    if (scale_on()) {
        scale_vector(&x, &y);
    }
    return {x, y};
}

// Reads the values of a figure: count values, then the optional chord. The result is the
// count read (0 or kRangeError: nothing to do), or -kNativeErrorCount for a short list.
int read_figure(std::span<float> values, float* chord, float default_chord) {
    const int n = tql_read_reals(values);
    if (n == kRangeError || n == 0) {
        return n == 0 ? 0 : kRangeError;
    }
    // The count is negated to keep a short list apart from a number of values read; result_of
    // turns it back into the error code.
    if (n < static_cast<int>(values.size())) {
        return -kNativeErrorCount;
    }
    std::array<float, 1> c{};
    const int has_chord = tql_read_reals(c);
    if (has_chord == kRangeError) {
        return kRangeError;
    }
    *chord = has_chord == 1 ? c[0] : default_chord;
    return n;
}

// Only a short list becomes an error result here. An empty list and a range error both end the
// command with 0.
int result_of(int read) {
    return read == -kNativeErrorCount ? kNativeErrorCount : 0;
}

// "AA" and "AR": an arc from the current point about a centre, through a degrees.
int arc_about(bool relative) {
    std::array<float, 3> v{};
    float chord = kDefaultChord;
    const int read = read_figure(v, &chord, kDefaultChord);
    if (read != 3) {
        return result_of(read);
    }
    float x = v[0] * kNativeUnit;
    float y = v[1] * kNativeUnit;
    pen_state_from_bit();
    const Point at = pen_point();
    // native_arc takes the vector from the centre to the pen, not the centre itself. For "AR" the
    // values lead from the pen to the centre, so they are negated: 10,0 with scaling off gives a
    // start of (-100, 0).
    Point start{};
    if (relative) {
        const Point centre = user_vector(x, y);
        start = {-centre.x, -centre.y};
    } else {
        user_to_plotter(&x, &y);
        start = {at.x - x, at.y - y};
    }
    native_arc(start.x, start.y, v[2], chord);
    label_cr_clear();
    return 0;
}

// "EW" and "WG": the wedge recorded as a polygon, then filled or edged.
int wedge(bool filled) {
    std::array<float, 3> v{};
    float chord = kWedgeChord;
    const int read = read_figure(v, &chord, kWedgeChord);
    if (read != 3) {
        return result_of(read);
    }
    const float r = v[0] * kNativeUnit;
    float sweep = v[2];
    // Held to one turn either way, so 400 becomes 360. The exact comparison for a full circle
    // below relies on this; a sweep of 359 still gets its two radial lines.
    if (sweep > kFullTurn) {
        sweep = kFullTurn;
    } else if (sweep < -kFullTurn) {
        sweep = -kFullTurn;
    }
    float sine = 0.0f;
    float cosine = 0.0f;
    sin_cos_deg(v[1], &sine, &cosine);
    // The vector from the centre to the start of the arc. A radius of 10 at angle 0 with scaling
    // off gives (100, 0).
    const Point arm = user_vector(r * cosine, r * sine);
    const uint8_t line_type = line_type_on();
    if (!filled && line_type != 0) {
        pattern_restart();
    }
    const Point centre = pen_point();
    // The moves below give absolute positions, so the relative flag has to be off before the first
    // of them.
    pen_relative_set(0);
    // A full circle is recorded from its start point, so that no radial line closes it.
    const bool full = sweep == kFullTurn || sweep == -kFullTurn;
    if (full) {
        pen_state_set(kPenUp);
        pen_move_to(centre.x + arm.x, centre.y + arm.y);
        poly_begin();
    } else {
        // The recording starts at the centre, so the line out to the rim becomes the first side;
        // the move back after the arc closes the slice.
        poly_begin();
        pen_state_set(kPenDown);
        pen_move_to(centre.x + arm.x, centre.y + arm.y);
    }
    pen_state_set(kPenDown);
    native_arc(arm.x, arm.y, sweep, chord);
    if (!full) {
        pen_move_to(centre.x, centre.y);
    }
    poly_end();
    if (filled) {
        poly_fill();
    } else {
        poly_edge();
    }
    // The pen returns to the centre with the pen up, so the next command starts where this one
    // did, and the line type is put back as it was found.
    pen_state_set(kPenUp);
    pen_move_to(centre.x, centre.y);
    line_type_on_set(line_type);
    label_cr_clear();
    return 0;
}

// "EA", "ER", "RA" and "RR": the rectangle to a corner recorded as a polygon, then filled or
// edged.
int rectangle(bool relative, bool filled) {
    Point corner{};
    const PointRead read = read_point(&corner);
    if (read != PointRead::kPoint) {
        return read == PointRead::kSingle ? kNativeErrorCount : 0;
    }
    if (relative) {
        // The offset is scaled as a vector and added to the pen position, which is in plotter
        // coordinates already.
        const Point at = pen_point();
        const Point d = user_vector(corner.x, corner.y);
        corner = {at.x + d.x, at.y + d.y};
    } else {
        user_to_plotter(&corner.x, &corner.y);
    }
    if (!filled && line_type_on() != 0) {
        pattern_restart();
    }
    // The pen position at this point is the first corner, and rect_abs adds the opposite one.
    poly_begin();
    rect_abs(corner.x, corner.y);
    poly_end();
    if (filled) {
        poly_fill();
    } else {
        poly_edge();
    }
    return 0;
}

// The P1-P2 height or width, keeping its sign when P2 lies below or left of P1. The difference is
// taken in 64 bits because two int32 coordinates can be further apart than an int32 holds.
float span(bool along_y) {
    int32_t p1x = 0;
    int32_t p1y = 0;
    int32_t p2x = 0;
    int32_t p2y = 0;
    ip_get(&p1x, &p1y, &p2x, &p2y);
    return along_y ? static_cast<float>(static_cast<int64_t>(p2y) - p1y)
                   : static_cast<float>(static_cast<int64_t>(p2x) - p1x);
}

}  // namespace

int plotter_aa() {
    return arc_about(false);
}

int plotter_ar() {
    return arc_about(true);
}

int plotter_ci() {
    std::array<float, 1> v{};
    float chord = kDefaultChord;
    const int read = read_figure(v, &chord, kDefaultChord);
    // With a single value asked for there is no short list to report, so whatever is not 1 simply
    // ends the command.
    if (read != 1) {
        return 0;
    }
    const Point arm = user_vector(v[0] * kNativeUnit, 0.0f);
    const Point centre = pen_point();
    // Saved because the moves to the rim and back need absolute coordinates, while the caller's
    // mode must survive the circle.
    const uint8_t relative = pen_relative_get();
    pen_relative_set(0);
    pen_state_set(kPenUp);
    pen_move_to(centre.x + arm.x, centre.y + arm.y);
    pen_state_set(kPenDown);
    native_arc(arm.x, arm.y, kFullTurn, chord);
    pen_state_set(kPenUp);
    pen_move_to(centre.x, centre.y);
    pen_relative_set(relative);
    label_cr_clear();
    return 0;
}

int plotter_ew() {
    return wedge(false);
}

int plotter_wg() {
    return wedge(true);
}

int plotter_ea() {
    return rectangle(false, false);
}

int plotter_er() {
    return rectangle(true, false);
}

int plotter_ra() {
    return rectangle(false, true);
}

int plotter_rr() {
    return rectangle(true, true);
}

int plotter_tl() {
    std::array<float, 2> v{};
    const int n = tql_read_reals(v);
    if (n == kRangeError) {
        return 0;
    }
    if (n == 0) {
        ticks = TickState{};
        return 0;
    }
    // Values are per cent. "TL 1" stores 0.01 and 0, so a single value drops the negative half of
    // the tick.
    ticks.positive = v[0] / 100.0f;
    ticks.negative = n == 2 ? v[1] / 100.0f : 0.0f;
    return 0;
}

int plotter_xt() {
    // X ticks stand upright and are measured against the height: 0.01 of a height of 100000 gives
    // 1000. Y ticks use the width in the same way.
    const float height = span(true);
    native_tick_x(ticks.positive * height, ticks.negative * height);
    return 0;
}

int plotter_yt() {
    const float width = span(false);
    native_tick_y(ticks.positive * width, ticks.negative * width);
    return 0;
}

}  // namespace tolvex

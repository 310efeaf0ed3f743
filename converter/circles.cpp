#include "circles.h"

#include <cmath>
#include <cstdint>

#include "arcs.h"
#include "error_codes.h"
#include "frame.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_scaling.h"
#include "numeric.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

// More steps than this cannot come from a radius inside the machine's range.
constexpr float kMaxArcSteps = 1048576.0f;

struct CircleState {
    float end_x = 0.0f;
    float end_y = 0.0f;
    float arc_length = 0.0f;
    bool arc_active = false;
};
constinit CircleState circles;

// The arc's centre and its two axis vectors: the point at angle a is
// (cx + cos a * vx - sin a * w, cy + sin a * u + cos a * vy).
struct ArcFrame {
    float cx;
    float cy;
    float vx;
    float vy;
    float u;
    float w;

    void point(float angle, float* x, float* y) const {
        float sine = 0.0f;
        float cosine = 0.0f;
        sin_cos_deg(angle, &sine, &cosine);
        *x = cx + cosine * vx - sine * w;
        *y = cy + sine * u + cosine * vy;
    }
};

bool countable(float sweep, float step, const ArcFrame& arc) {
    return std::isfinite(sweep) && std::isfinite(arc.u) && std::isfinite(arc.w) &&
           std::isfinite(arc.cx) && std::isfinite(arc.cy) && step > 0.0f &&
           std::fabs(sweep) / step <= kMaxArcSteps;
}

// Moves to the start and the points before the end; false when the steps cannot be counted.
bool native_arc_points(float vx, float vy, float sweep, float chord) {
    float x0 = 0.0f;
    float y0 = 0.0f;
    pen_get_xy(&x0, &y0);
    const auto r = static_cast<float>(hypot2(vx, vy));
    const float step = chord_step(sweep, chord, r);
    ArcFrame arc{x0 - vx, y0 - vy, vx, vy, vx, vy};
    if (scale_on()) {
        arc.u = vx * scale_y() / scale_x();
        arc.w = vy * scale_x() / scale_y();
    }
    if (!countable(sweep, step, arc)) {
        error_set(kNativeErrorCommand);
        return false;
    }
    circles.arc_active = true;
    pen_relative_set(0);
    if (line_type_on() != 0) {
        line_type_on_set(static_cast<uint8_t>(line_type_on() | kLineTypeArcBit));
        circles.arc_length = static_cast<float>(2.0f * r * sin_deg(step / 2.0f) * sweep / step);
    }
    if (std::fabs(sweep) == 360.0f) {
        circles.end_x = x0;
        circles.end_y = y0;
    } else {
        rotation_set(sweep);
        circles.end_x = arc.cx + rotation_cos() * vx - rotation_sin() * arc.w;
        circles.end_y = arc.cy + rotation_sin() * arc.u + rotation_cos() * vy;
    }
    if (sweep < 0.0f) {
        sweep = -sweep;
        arc.u = -arc.u;
        arc.w = -arc.w;
    }
    float x = 0.0f;
    float y = 0.0f;
    arc.point(0.0f, &x, &y);
    pen_move_to(x, y);
    for (float k = 1.0f; k * step < sweep && !output_spent(); k += 1.0f) {
        arc.point(k * step, &x, &y);
        pen_move_to(x, y);
    }
    circles.arc_active = false;
    return true;
}

void native_arc_end() {
    circles.arc_active = true;
    pen_move_to(circles.end_x, circles.end_y);
    circles.arc_active = false;
}

// Pen down from the pen position to the first offset, the second, and back.
void tick(float x1, float y1, float x2, float y2) {
    pen_state_set(kPenDown);
    pen_relative_set(0);
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    pen_move_to_plain(x + x1, y + y1);
    pen_move_to_plain(x + x2, y + y2);
    pen_move_to_plain(x, y);
}

}  // namespace

void native_arc(float vx, float vy, float sweep, float chord) {
    if (native_arc_points(vx, vy, sweep, chord)) {
        native_arc_end();
    }
}

void native_tick_x(float up, float down) {
    tick(0.0f, up, 0.0f, -down);
}

void native_tick_y(float right, float left) {
    tick(right, 0.0f, -left, 0.0f);
}

bool native_arc_active() {
    return circles.arc_active;
}

float native_arc_length() {
    return circles.arc_length;
}

}  // namespace tolvex

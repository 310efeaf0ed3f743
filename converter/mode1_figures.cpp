#include "mode1_figures.h"

#include <array>
#include <span>

#include "circles.h"
#include "curves.h"
#include "error_codes.h"
#include "frame.h"
#include "mode1_commands.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_scaling.h"
#include "numeric.h"
#include "pen_layer.h"
#include "polygons.h"

namespace tolvex {
namespace {

constexpr float kNativeUnit = 10.0f;
constexpr float kDefaultChord = -1.0f;
constexpr float kPercentTurn = 3.6f;  // degrees per per cent of a full turn
constexpr float kTickLength = 100.0f;
constexpr float kHatchStep = 45.0f;  // degrees per step of the angle code

// Exactly values.size() values: 1. None: 0 (nothing to do, also after a value out of range).
// Some: kNativeErrorCount.
int read_all(std::span<float> values) {
    const int n = tql_read_reals(values);
    if (n == static_cast<int>(values.size())) {
        return 1;
    }
    return n > 0 ? kNativeErrorCount : 0;
}

float read_chord() {
    std::array<float, 1> c{};
    return tql_read_reals(c) == 1 ? c[0] : kDefaultChord;
}

// The vector from an arc's centre to its start at angle a1.
Point arm(float radius, float a1) {
    float sine = 0.0f;
    float cosine = 0.0f;
    sin_cos_deg(a1, &sine, &cosine);
    return {radius * cosine, radius * sine};
}

// The arc of "C" and "G": pen up to its start, without line type or polygon, then drawn pen
// down; the pen layer's coordinate mode is given back and the pen stays down.
void arc_from(Point centre, std::span<const float, 3> values) {
    const Point start = arm(values[0] * kNativeUnit, values[1]);
    const float sweep = values[2] - values[1];
    const float chord = read_chord();
    const uint8_t relative = pen_relative_get();
    pen_state_set(kPenUp);
    pen_relative_set(0);
    pen_move_to_plain(centre.x + start.x, centre.y + start.y);
    pen_state_set(kPenDown);
    native_arc(start.x, start.y, sweep, chord);
    pen_relative_set(relative);
}

// Draws steps of a length along one axis with a tick before each and one after the last; the
// steps end where the call has emitted all it may.
void axis_with_ticks(bool along_x, float step, int32_t count) {
    Point at = pen_point();
    for (int32_t i = 0; i < count && !output_spent(); ++i) {
        if (along_x) {
            native_tick_x(kTickLength, kTickLength);
            at.x += step;
        } else {
            native_tick_y(kTickLength, kTickLength);
            at.y += step;
        }
        pen_move_to(at.x, at.y);
    }
    if (along_x) {
        native_tick_x(kTickLength, kTickLength);
    } else {
        native_tick_y(kTickLength, kTickLength);
    }
}

}  // namespace

int mode1_c() {
    std::array<float, 5> v{};
    if (const int read = read_all(v); read != 1) {
        return read;
    }
    arc_from({v[0] * kNativeUnit, v[1] * kNativeUnit}, std::span<const float, 3>(&v[2], 3));
    return 0;
}

int mode1_g() {
    std::array<float, 3> v{};
    if (const int read = read_all(v); read != 1) {
        return read;
    }
    arc_from({mode1_state().centre_x, mode1_state().centre_y}, v);
    return 0;
}

int mode1_e() {
    std::array<float, 3> v{};
    if (const int read = read_all(v); read != 1) {
        return read;
    }
    const Point start = arm(v[0] * kNativeUnit, v[1]);
    const float chord = read_chord();
    const uint8_t relative = pen_relative_get();
    pen_state_set(kPenDown);
    native_arc(start.x, start.y, v[2] - v[1], chord);
    pen_relative_set(relative);
    return 0;
}

int mode1_k() {
    std::array<float, 3> v{};
    if (const int read = read_all(v); read != 1) {
        return read;
    }
    float sine = 0.0f;
    float cosine = 0.0f;
    sin_cos_deg(v[0] * kPercentTurn, &sine, &cosine);
    const Point centre{mode1_state().centre_x, mode1_state().centre_y};
    const float outer = v[2] * kNativeUnit;
    const float inner = v[1] * kNativeUnit;
    const uint8_t relative = pen_relative_get();
    pen_state_set(kPenUp);
    pen_relative_set(0);
    pen_move_to(centre.x + outer * sine, centre.y + outer * cosine);
    pen_state_set(kPenDown);
    pen_move_to(centre.x + inner * sine, centre.y + inner * cosine);
    pen_relative_set(relative);
    return 0;
}

int mode1_t() {
    std::array<float, 5> v{};
    if (const int read = read_all(v); read != 1) {
        return read;
    }
    float dx = v[1] * kNativeUnit;
    float dy = v[2] * kNativeUnit;
    const float spacing = v[3] * kNativeUnit;
    if (scale_on()) {
        scale_vector(&dx, &dy);
    }
    int32_t type = truncate_i32(v[0]);
    const int32_t angle = truncate_i32(v[4]);
    if (type < 0 || type > 3 || angle < 1 || angle > 4) {
        return kNativeErrorRange;
    }
    if (type == 0) {
        type = 3;
    }
    const Point at = pen_point();
    const Point corner{at.x + dx, at.y + dy};
    if ((type & 2) != 0) {
        rect_abs(corner.x, corner.y);
    }
    if ((type & 1) != 0) {
        fill_type_set(kFillHatch, spacing, static_cast<float>(angle - 1) * kHatchStep);
        poly_begin();
        rect_abs(corner.x, corner.y);
        poly_end();
        poly_fill();
    }
    return 0;
}

int mode1_x() {
    std::array<float, 3> v{};
    if (tql_read_reals(v) != 3) {
        return 0;
    }
    pen_state_set(kPenDown);
    const int32_t p = truncate_i32(v[0]);
    const int32_t count = truncate_i32(v[2]);
    float step = v[1] * kNativeUnit;
    if ((p != 0 && p != 1) || count == 0) {
        return kNativeErrorRange;
    }
    const bool along_x = p == 1;
    if (scale_on()) {
        step *= along_x ? scale_x() : scale_y();
    }
    const uint8_t relative = pen_relative_get();
    pen_relative_set(0);
    axis_with_ticks(along_x, step, count);
    pen_relative_set(relative);
    return 0;
}

}  // namespace tolvex

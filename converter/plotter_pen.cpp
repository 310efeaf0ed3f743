/*
 * Carries out the pen, tool and XY speed commands. "PU" and "PD" set the pen-down bit and the
 * native pen state, "PA" and "PR" set the coordinate mode, and all four then pass their points
 * through pen_points. The bit and the mode outlast the command, so a later "PD" still follows the
 * mode that "PR" set.
 */
#include "plotter_pen.h"

#include <array>

#include "error_codes.h"
#include "frame.h"
#include "labels.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_reader.h"
#include "native_scaling.h"
#include "params.h"
#include "pen_layer.h"
#include "polygons.h"
#include "records.h"

namespace tolvex {
namespace {

constexpr float kNativeUnit = 10.0f;
constexpr int32_t kSpeedRecordXy = 1;
constexpr int32_t kSpeedRecordScale = 1000;  // mm/min to thousandths of a mm per minute
constexpr int32_t kLastTool = 8;

constinit bool pen_down_bit = false;

void emit_xy_speed() {
    nc_emit_force(kForceXySpeed);
    record_value(kSpeedRecordXy, move_speed_xy() * kSpeedRecordScale);
}

// The body of "PU" and "PD": the points, or the pen raised or lowered where it stands.
int pen_command() {
    int pairs = 0;
    const int result = pen_points(&pairs);
    // With no point drawn the pen itself must still change height. This also happens when a lone
    // value makes the result an error.
    if (pairs == 0) {
        native_pen_to_layer();
        pen_reapply();
    }
    return result;
}

}  // namespace

void pen_up_state() {
    native_pen_state_set(kNativePenUp);
    pen_down_bit = false;
}

void pen_down_state() {
    native_pen_state_set(kNativePenDown);
    pen_down_bit = true;
}

void pen_state_from_bit() {
    if (!poly_recording()) {
        native_pen_state_set(pen_down_bit ? kNativePenDown : kNativePenUp);
    }
    native_pen_to_layer();
}

PointRead read_point(Point* p) {
    std::array<float, 2> v{};
    const int n = tql_read_reals(v);
    if (n != 2) {
        return n == 1 ? PointRead::kSingle : PointRead::kNone;
    }
    *p = {v[0] * kNativeUnit, v[1] * kNativeUnit};
    return PointRead::kPoint;
}

int pen_points(int* pairs) {
    *pairs = 0;
    // Tested before the read, so no point is taken from the input and then left undrawn.
    while (!output_spent()) {
        Point p{};
        const PointRead read = read_point(&p);
        if (read != PointRead::kPoint) {
            // Points before the lone value stay drawn: "PD10,20,30" moves to (100, 200) with
            // scaling off and then reports the count error.
            return read == PointRead::kSingle ? kNativeErrorCount : 0;
        }
        native_pen_to_layer();
        if (scale_on()) {
            // An absolute point is mapped as a position, a relative one as a vector.
            if (native_coordinate_mode() == kNativeAbsolute) {
                user_to_plotter(&p.x, &p.y);
            } else {
                scale_vector(&p.x, &p.y);
            }
        }
        pen_move_to(p.x, p.y);
        ++*pairs;
        label_cr_clear();
        // While a polygon is recorded the points are only corners, so no symbol is drawn at them.
        if (!poly_recording()) {
            label_symbol_at_pen();
        }
    }
    return 0;
}

int plotter_pu() {
    pen_up_state();
    if (line_type_on() != 0) {
        pattern_restart();
    }
    return pen_command();
}

int plotter_pd() {
    pen_down_state();
    return pen_command();
}

int plotter_pa() {
    native_coordinate_mode_set(kNativeAbsolute);
    pen_state_from_bit();
    int pairs = 0;
    return pen_points(&pairs);
}

int plotter_pr() {
    native_coordinate_mode_set(kNativeRelative);
    pen_state_from_bit();
    int pairs = 0;
    return pen_points(&pairs);
}

int plotter_sp() {
    // Starts at 0, so "SP" without a value selects tool 0; 1 to 8 are the other tools accepted.
    std::array<int32_t, 1> n{};
    const int count = tql_read_int1(n);
    if (count == kRangeError) {
        return 0;
    }
    if (n[0] < 0 || n[0] > kLastTool) {
        return kNativeErrorRange;
    }
    record_pen(n[0]);
    return 0;
}

int xy_speed_default() {
    // Unlike "VS" with a value, this sends the speed even when it has not changed.
    const int32_t speed = param_get(PARAM_INITIAL_FEED);
    if (speed <= 0) {
        return kNativeErrorRange;
    }
    move_speed_set_xy(speed);
    emit_xy_speed();
    return 0;
}

int plotter_vs() {
    std::array<int32_t, 2> v{};
    const int count = tql_read_ints(v);
    if (count == kRangeError) {
        return 0;
    }
    if (count == 0) {
        return xy_speed_default();
    }
    // A speed of 0 would stall every move that follows.
    if (v[0] <= 0) {
        return kNativeErrorRange;
    }
    const int32_t before = move_speed_xy();
    move_speed_set_xy(v[0]);
    // Compares the speed actually in force, which may have been held to its limit, so asking again
    // for a speed above the limit sends nothing new.
    if (move_speed_xy() != before) {
        emit_xy_speed();
    }
    return 0;
}

}  // namespace tolvex

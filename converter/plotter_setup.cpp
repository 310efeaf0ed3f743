/*
 * Sets the frame the other plotter commands draw in: the points P1 and P2, the user scaling and
 * the window, along with the defaults. Each command checks its values before it changes any state,
 * so a refused one leaves the old setting in force. "DF" resets styles, speeds, window and labels
 * but leaves P1, P2 and the scaling; "IN" resets those too and then runs the same body.
 */
#include "plotter_setup.h"

#include <array>

#include "device_commands.h"
#include "error_codes.h"
#include "frame.h"
#include "labels.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_reader.h"
#include "native_scaling.h"
#include "numeric.h"
#include "offsets.h"
#include "params.h"
#include "plotter_pen.h"
#include "plotter_styles.h"
#include "spindle_feed.h"
#include "window.h"
#include "z_levels.h"

namespace tolvex {
namespace {

constexpr int32_t kNativeUnit = 10;
constexpr float kNativeUnitF = 10.0f;
constexpr float kDefaultPlacement = 50.0f;  // per cent
constexpr uint8_t kScaleOther = 0xFF;       // a type that stores nothing

// Multiplied in 64 bits and then clamped: 300000000 would give 3000000000, which is held at
// 2147483647.
int32_t in_units(int32_t v) {
    return saturate_i32(static_cast<int64_t>(v) * kNativeUnit);
}

// Without a window of its own the plotter clips at the travel limits of the X and Y axes.
void window_off() {
    window_set(limit_low(kAxisX), limit_low(kAxisY), limit_high(kAxisX), limit_high(kAxisY));
}

// The type of "SC" after its four limits, with the placement of type 1; kRangeError when a
// value was out of range. -kNativeErrorCount: type 1 with one placement value.
int read_scale_type(int32_t* type, float* left, float* bottom) {
    std::array<int32_t, 1> t{};
    const int has_type = tql_read_int1(t);
    if (has_type == kRangeError) {
        return kRangeError;
    }
    *type = has_type == 1 ? t[0] : kScaleAnisotropic;
    *left = kDefaultPlacement / 100.0f;
    *bottom = kDefaultPlacement / 100.0f;
    // Only the isotropic type takes placement values. None at all keeps the centred 50 per cent,
    // two replace it, and one alone is an error.
    if (has_type == 1 && t[0] == kScaleIsotropic) {
        std::array<float, 2> placement{};
        const int n = tql_read_reals(placement);
        if (n == kRangeError) {
            return kRangeError;
        }
        if (n == 1) {
            return -kNativeErrorCount;
        }
        if (n == 2) {
            *left = placement[0] / 100.0f;
            *bottom = placement[1] / 100.0f;
        }
    }
    return has_type;
}

}  // namespace

int plotter_ip() {
    std::array<int32_t, 4> v{};
    const int n = tql_read_ints(v);
    if (n == kRangeError) {
        return 0;
    }
    if (n == 1 || n == 3) {
        return kNativeErrorCount;
    }
    if (n == 0) {
        ip_set_defaults();
        return 0;
    }
    int32_t p1x = 0;
    int32_t p1y = 0;
    int32_t p2x = 0;
    int32_t p2y = 0;
    ip_get(&p1x, &p1y, &p2x, &p2y);
    const int32_t x1 = in_units(v[0]);
    const int32_t y1 = in_units(v[1]);
    if (n == 4) {
        ip_set(x1, y1, in_units(v[2]), in_units(v[3]));
    } else {
        // With P1 alone, P2 moves along so that the box keeps its size. P1 (0, 0) and P2 (1000,
        // 2000) become (500, 600) and (1500, 2600) after "IP 50,60". The sums are clamped like the
        // values.
        ip_set(x1, y1, saturate_i32(static_cast<int64_t>(x1) + p2x - p1x),
               saturate_i32(static_cast<int64_t>(y1) + p2y - p1y));
    }
    return 0;
}

int plotter_sc() {
    std::array<float, 4> v{};
    const int n = tql_read_reals(v);
    if (n == kRangeError) {
        return 0;
    }
    if (n == 0) {
        scale_off();
        return 0;
    }
    if (n < 4) {
        return kNativeErrorCount;
    }
    int32_t type = kScaleAnisotropic;
    float left = 0.0f;
    float bottom = 0.0f;
    const int read = read_scale_type(&type, &left, &bottom);
    if (read == kRangeError) {
        return 0;
    }
    if (read == -kNativeErrorCount) {
        return kNativeErrorCount;
    }
    // Equal limits would leave an axis with no extent to scale. For the factor type the second and
    // fourth values are factors, which may well equal a minimum.
    if ((type == kScaleAnisotropic || type == kScaleIsotropic) && (v[0] == v[1] || v[2] == v[3])) {
        return kNativeErrorRange;
    }
    // The minima are coordinates; the factors of type 2 are plotter units per user unit, with
    // both sides counted in the same unit already.
    const float unit_b = type == kScaleFactors ? 1.0f : kNativeUnitF;
    // Range-checked before narrowing, because a type such as 258 would otherwise wrap to 2 and
    // pass for the factor type.
    const uint8_t known_type =
        type >= 0 && type <= kScaleFactors ? static_cast<uint8_t>(type) : kScaleOther;
    // Points are multiplied by 10 before they are mapped, so limits must be too. "SC 0,100,0,100"
    // passes 0, 1000, 0, 1000; with factors of 40 the 40 goes through unchanged.
    if (!scale_set(v[0] * kNativeUnitF, v[1] * unit_b, v[2] * kNativeUnitF, v[3] * unit_b,
                   known_type, left, bottom)) {
        return kNativeErrorCommand;
    }
    pattern_restart();
    return 0;
}

int plotter_iw() {
    std::array<int32_t, 4> v{};
    const int n = tql_read_ints(v);
    if (n == kRangeError) {
        return 0;
    }
    if (n == 0) {
        window_off();
        return 0;
    }
    if (n < 4) {
        return kNativeErrorCount;
    }
    float x1 = static_cast<float>(in_units(v[0]));
    float y1 = static_cast<float>(in_units(v[1]));
    float x2 = static_cast<float>(in_units(v[2]));
    float y2 = static_cast<float>(in_units(v[3]));
    // With scaling on the corners are user units and are mapped now, so a later "SC" does not move
    // a window already set.
    if (scale_on()) {
        user_to_plotter(&x1, &y1);
        user_to_plotter(&x2, &y2);
    }
    window_set(truncate_i32(x1), truncate_i32(y1), truncate_i32(x2), truncate_i32(y2));
    return 0;
}

// fill_defaults takes its spacing from P1 and P2, so a caller that resets those has to do it
// first, as plotter_in does.
void df_defaults() {
    native_coordinate_mode_set(kNativeAbsolute);
    line_type_defaults();
    window_off();
    fill_defaults();
    patterns_reset();
    dwell_set(0);
    spindle_permission_set(1);
    // The result is dropped: a parameter of 0 or less leaves the previous speed in force.
    xy_speed_default();
    z_speed_default();
    ze_table_reset();
    label_defaults();
}

int plotter_df() {
    df_defaults();
    return 0;
}

int plotter_in() {
    // The spindle is switched off before anything else, ahead of the Z move at the end.
    spindle_switch(0);
    if (line_type_on() != 0) {
        pattern_restart();
    }
    pen_up_state();
    ip_set_defaults();
    scale_off();
    // The error is over: its code and its flag go together.
    error_clear();
    df_defaults();
    z_levels_from_params();
    ze_table_reset();
    int32_t pen_down = 0;
    int32_t pen_up = 0;
    z_levels_get(&pen_down, &pen_up);
    // The levels and the travel speed must be loaded before the move, since the pen rises to the
    // new pen-up level at this speed. pen_up_state above changed only the recorded state.
    move_speed_set_z_travel(param_get(PARAM_Z_SPEED_LIMIT));
    move_z(pen_up);
    return 0;
}

}  // namespace tolvex

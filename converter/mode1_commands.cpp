/*
 * Handles one-letter commands that set state rather than draw figures: arc centre, pattern length,
 * line type, label direction and size, code page, along with homing and the four pen moves. A
 * handler reads its numbers first and checks their range before it stores anything, so a refused
 * value leaves the state as it was. The arc centre and code page stay in one shared record that
 * other code reads through a const reference; line and label settings go straight to their own
 * modules.
 */
#include "mode1_commands.h"

#include <array>

#include "error_codes.h"
#include "frame.h"
#include "label_state.h"
#include "labels.h"
#include "line_types.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_reader.h"
#include "pen_layer.h"
#include "plotter_pen.h"
#include "plotter_styles.h"

namespace tolvex {
namespace {

constexpr float kNativeUnit = 10.0f;
constexpr int32_t kMostLineType = 5;
constexpr int32_t kLargestSize = 127;

constinit Mode1State mode1;

// One whole number; false when none came (or it was out of range, already recorded).
bool read_one(int32_t* n) {
    std::array<int32_t, 1> v{};
    if (tql_read_int1(v) != 1) {
        return false;
    }
    *n = v[0];
    return true;
}

struct Direction {
    float run;
    float rise;
};
// Indexed by the number given to "Q": quarter turns counter-clockwise from +X, so 1 runs the label
// up +Y.
constexpr std::array<Direction, 4> kDirections = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

}  // namespace

const Mode1State& mode1_state() {
    return mode1;
}

void mode1_reset() {
    mode1.centre_x = 0.0f;
    mode1.centre_y = 0.0f;
    mode1.code_page = 0;
}

int mode1_h() {
    // The error is over: its code and its flag go together.
    error_clear();
    // Absolute mode and pen up are in place before the move home starts.
    pen_relative_set(0);
    pen_state_set(kPenUp);
    move_home_origin();
    return 0;
}

int mode1_a() {
    std::array<float, 2> v{};
    const int n = tql_read_reals(v);
    // A lone x is an error, while no values at all keep the previous centre.
    if (n == 1) {
        return kNativeErrorCount;
    }
    if (n == 2) {
        mode1.centre_x = v[0] * kNativeUnit;
        mode1.centre_y = v[1] * kNativeUnit;
    }
    return 0;
}

int mode1_b() {
    std::array<float, 1> v{};
    if (tql_read_reals(v) != 1) {
        return 0;
    }
    const float length = v[0] * kNativeUnit;
    if (length < 0.0f) {
        return kNativeErrorRange;
    }
    // pattern_length multiplies an absolute length by 100, hence the 0.01: 50 becomes 500 units,
    // is stored as 5 and comes back as 500.
    line_length_set(kLengthAbsolute, length * 0.01f);
    line_remembered_set(kLengthAbsolute, length * 0.01f);
    pattern_restart();
    return 0;
}

int mode1_d() {
    native_coordinate_mode_set(kNativeAbsolute);
    return plotter_pd();
}

int mode1_m() {
    native_coordinate_mode_set(kNativeAbsolute);
    return plotter_pu();
}

int mode1_i() {
    native_coordinate_mode_set(kNativeRelative);
    return plotter_pd();
}

int mode1_r() {
    native_coordinate_mode_set(kNativeRelative);
    return plotter_pu();
}

int mode1_l() {
    int32_t n = 0;
    if (!read_one(&n)) {
        return 0;
    }
    if (n < -kMostLineType || n > kMostLineType) {
        return kNativeErrorRange;
    }
    if (n == 0) {
        line_type_on_set(0);
        return 0;
    }
    // Skips pattern 1 and keeps the sign that marks adaptive types: 1 selects pattern 2, -5 gives
    // -6.
    line_type_set(static_cast<int8_t>(n > 0 ? n + 1 : n - 1));
    line_type_on_set(1);
    return 0;
}

int mode1_q() {
    int32_t n = 0;
    if (!read_one(&n)) {
        return 0;
    }
    if (n < 0 || n >= static_cast<int32_t>(kDirections.size())) {
        return kNativeErrorRange;
    }
    label_cr_clear();
    if (line_type_on() != 0) {
        pattern_restart();
    }
    LabelState& label = label_state();
    label.run = kDirections[n].run;
    label.rise = kDirections[n].rise;
    label.direction_relative = false;
    return 0;
}

int mode1_s() {
    int32_t n = 0;
    if (!read_one(&n)) {
        return 0;
    }
    // Widened to 64 bits so that a huge n cannot overflow before the check. The range admits n
    // from 0 to 12, as 13 gives 130.
    const int64_t m = static_cast<int64_t>(n) * 10;
    if (m < 0 || m > kLargestSize) {
        return kNativeErrorRange;
    }
    LabelState& label = label_state();
    // For n = 2, m is 20, giving width 0.84 and height 1.68; the added 1 keeps size 0 from
    // vanishing.
    label.width = static_cast<float>(m + 1) * 0.04f;
    label.height = static_cast<float>(m + 1) * 0.08f;
    label.size_relative = false;
    label.size_given = true;
    mode1.size_set = true;
    return 0;
}

int mode1_u() {
    int32_t n = 0;
    if (!read_one(&n)) {
        return 0;
    }
    if (n == 1 || n == 3) {
        mode1.code_page = 1;
    } else if (n == 2 || n == 4) {
        mode1.code_page = 2;
    } else {
        return kNativeErrorRange;
    }
    return 0;
}

}  // namespace tolvex

#include "device_commands.h"

#include <array>

#include "error_codes.h"
#include "frame.h"
#include "labels.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "native_reader.h"
#include "native_scaling.h"
#include "numeric.h"
#include "offsets.h"
#include "params.h"
#include "pen_layer.h"
#include "records.h"
#include "spindle_feed.h"
#include "z_levels.h"

namespace tolvex {
namespace {

constexpr float kNativeUnit = 10.0f;  // hundredths of a millimetre to thousandths
constexpr int32_t kSpeedRecordZ = 3;
constexpr int32_t kSpeedRecordScale = 1000;  // mm/min to thousandths of a mm per minute
constexpr int32_t kPause = 0xFFFF;
constexpr int32_t kLongestDwell = 0xFFFE;  // 0xFFFF in the dwell record is a pause

// "!RC" speed codes 0 to 15; codes 16 to 99 count as 15.
constexpr std::array<int32_t, 16> kSpeedCodes = {2700, 3200, 3700, 4200, 4600, 5100, 5600, 6100,
                                                 6600, 7100, 7600, 8100, 8500, 9000, 9500, 10000};
constexpr int32_t kLastSpeedCode = 99;
constexpr int32_t kSpindleMin = 100;
constexpr int32_t kSpindleMax = 1000000;

constexpr int kLetters = 26;

struct AxisWord {
    bool given = false;
    bool scaled = false;
    float factor = 0.0f;
    float value = 0.0f;
};

struct DeviceState {
    std::array<AxisWord, kLetters> axis_words{};
    int32_t lettered_speed = 0;  // 0 until "IN" or "DF" set it
};
constinit DeviceState device;

AxisWord& axis_word(char letter) {
    return device.axis_words[letter - 'A'];
}

bool inside(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

bool inside_z_limits(int32_t z) {
    return inside(z, param_get(PARAM_LIMIT_LOWER_Z), param_get(PARAM_LIMIT_UPPER_Z));
}

// An absolute native coordinate in library units, held to the 23-bit range of the machine as
// the NC axis words are.
float held_target(float value) {
    const float v = value * kNativeUnit;
    if (native_coordinate_mode() != kNativeAbsolute || fits_bits(v, 23)) {
        return v;
    }
    return v >= 0.0f ? 8388607.0f : -8388608.0f;
}

// The pen state of the Z commands, handed to the pen layer with the coordinate mode. The next
// label starts its line where the pen then stands.
void z_command_pen() {
    label_cr_clear();
    native_pen_state_set(kNativePen3d);
    native_pen_to_layer();
}

// The Z target of "!ZM" and "!ZO": relative to the machine Z, or a machine coordinate.
int32_t z_target(float value) {
    const int32_t amount = truncate_i32(static_cast<double>(value) * kNativeUnit);
    if (native_coordinate_mode() == kNativeAbsolute) {
        return amount;
    }
    return add_saturated(move_machine(kAxisZ), amount);
}

constexpr int kZOutsideLimits = -2;

// "!ZM" and "!ZO": the Z commands' pen state, then one value as a Z target. The result is the
// read's count (kRangeError included), or kZOutsideLimits for a target outside the Z limits.
int read_z_target(int32_t* target) {
    z_command_pen();
    float v = 0.0f;
    const int n = tql_read_reals({&v, 1});
    if (n != 1) {
        return n;
    }
    *target = z_target(v);
    return inside_z_limits(*target) ? 1 : kZOutsideLimits;
}

void emit_z_speed() {
    nc_emit_force(kForceZSpeed);
    record_value(kSpeedRecordZ, move_speed_z() * kSpeedRecordScale);
}

// A user point or vector of the Z commands in library units, while user scaling is on. Only
// the axes given are mapped: the others hold the logical position already.
void map_user_xy(float* x, float* y, bool x_given, bool y_given) {
    if (!scale_on()) {
        return;
    }
    float mx = *x;
    float my = *y;
    if (native_coordinate_mode() == kNativeAbsolute) {
        user_to_plotter(&mx, &my);
    } else {
        scale_vector(&mx, &my);
    }
    if (x_given) {
        *x = mx;
    }
    if (y_given) {
        *y = my;
    }
}

// The group's values before its letters: the logical position in absolute mode, 0 in
// relative mode, so that an axis without a letter does not move.
void ze_group_start() {
    for (AxisWord& word : device.axis_words) {
        word.given = false;
        word.value = 0.0f;
    }
    if (native_coordinate_mode() == kNativeAbsolute) {
        pen_get_xy(&axis_word('X').value, &axis_word('Y').value);
        axis_word('Z').value = pen_get_z();
        axis_word('A').value = pen_get_a();
    }
}

bool ze_any_given() {
    for (const AxisWord& word : device.axis_words) {
        if (word.given) {
            return true;
        }
    }
    return false;
}

// The Z speed of a lettered move: the lettered-move speed once "IN" or "DF" has set it, else
// the Z speed in force (a speed of 0 would stop the machine).
void ze_move() {
    if (device.lettered_speed > 0) {
        move_speed_set_z(device.lettered_speed);
    }
    AxisWord& x = axis_word('X');
    AxisWord& y = axis_word('Y');
    map_user_xy(&x.value, &y.value, x.given, y.given);
    pen_move3_to(x.value, y.value, axis_word('Z').value);
    ze_group_start();
}

// One letter and its value; 0 or the error code.
int ze_letter(int letter) {
    AxisWord& word = axis_word(static_cast<char>(letter));
    if (word.given) {
        return kNativeErrorCount;
    }
    float value = 0.0f;
    if (tql_read_reals({&value, 1}) != 1) {
        return kNativeErrorRange;
    }
    if (word.scaled) {
        value *= word.factor;
    }
    word.value = held_target(value);
    word.given = true;
    return 0;
}

// After an error the rest of the command up to its end is dropped; the end stays unread.
void ze_drop_rest() {
    for (int c = tql_getc(); c != kEndOfText; c = tql_getc()) {
        if (c == '\r' || c == '\n' || c == ';') {
            tql_ungetc(c);
            return;
        }
    }
}

int ze_groups() {
    for (;;) {
        int c = tql_getc();
        while (c == ' ') {
            c = tql_getc();
        }
        native_pen_to_layer();
        c = char_to_upper(c);
        if (c >= 'A' && c <= 'Z') {
            if (const int error = ze_letter(c); error != 0) {
                return error;
            }
            continue;
        }
        // The end of the text ends the command as its ";" would.
        if (c == ':' || c == '\r' || c == '\n' || c == ';' || c == kEndOfText) {
            if (ze_any_given()) {
                ze_move();
            }
            if (c != ':') {
                return 0;
            }
            continue;
        }
        return kNativeErrorRange;
    }
}

int32_t rc_speed(int32_t n) {
    if (inside(n, 0, kLastSpeedCode)) {
        return kSpeedCodes[n < 15 ? n : 15];
    }
    const int32_t rpm = n < kSpindleMin ? kSpindleMin : n > kSpindleMax ? kSpindleMax : n;
    return (rpm + 50) / 100 * 100;
}

}  // namespace

int bang_dw() {
    float t = 0.0f;
    const int n = tql_read_reals({&t, 1});
    if (n == kRangeError) {
        return 0;
    }
    if (n == 0) {
        dwell_set(0);
        return 0;
    }
    const int32_t time = truncate_i32(t);
    // The dwell record carries 16 bits, and its top value is a pause.
    if (!inside(time, 0, kLongestDwell)) {
        return kNativeErrorRange;
    }
    dwell_set(time);
    return 0;
}

int bang_io() {
    label_cr_clear();
    std::array<float, 2> v{};
    const int n = tql_read_reals(v);
    if (n == kRangeError) {
        return 0;
    }
    if (n == 1) {
        return kNativeErrorCount;
    }
    if (n == 0) {
        origin_set_xy(0, 0);
        return 0;
    }
    const int32_t x = truncate_i32(static_cast<double>(v[0]) * kNativeUnit);
    const int32_t y = truncate_i32(static_cast<double>(v[1]) * kNativeUnit);
    if (!inside(x, param_get(PARAM_LIMIT_LOWER_X), param_get(PARAM_LIMIT_UPPER_X)) ||
        !inside(y, param_get(PARAM_LIMIT_LOWER_Y), param_get(PARAM_LIMIT_UPPER_Y))) {
        return kNativeErrorRange;
    }
    origin_set_xy(x, y);
    return 0;
}

int bang_mc() {
    int32_t v = 0;
    const int n = tql_read_int1({&v, 1});
    if (n == kRangeError) {
        return 0;
    }
    // Without a value the command says nothing about the spindle.
    if (n == 0) {
        return kNativeErrorCount;
    }
    spindle_permission_set(v != 0 ? 1 : 0);
    if (v == 0) {
        spindle_switch(0);
        record_spindle(0);
    }
    return 0;
}

int bang_nr() {
    int32_t dropped = 0;
    tql_read_ints({&dropped, 1});
    record_dwell(kPause);
    return 0;
}

int bang_pz() {
    float v = 0.0f;
    const int n = tql_read_reals({&v, 1});
    if (n == kRangeError) {
        return 0;
    }
    int result = 0;
    if (n == 0) {
        z_levels_from_params();
    } else {
        const float z1 = v * kNativeUnit;
        if (z1 > 0.0f) {
            result = kNativeErrorRange;
        } else {
            z_level_pen_down_set(truncate_i32(z1));
        }
        const int n2 = tql_read_reals({&v, 1});
        const float z2 = v * kNativeUnit;
        if (n2 == 1 && z2 < 0.0f) {
            result = kNativeErrorRange;
        } else if (n2 == 1) {
            z_level_pen_up_set(truncate_i32(z2));
        } else if (n2 == 0) {
            z_level_pen_up_set(z_level_pen_up_offset());
        }
    }
    move_pen_state_set(kPenKeepZ);
    return result;
}

int bang_rc() {
    int32_t v = 0;
    const int n = tql_read_int1({&v, 1});
    if (n == kRangeError) {
        return 0;
    }
    if (n == 0) {
        if (param_get(PARAM_SPINDLE_SPEED) <= 0) {
            record_spindle(0);
        }
        return 0;
    }
    spindle_set_speed(rc_speed(v));
    return 0;
}

int z_speed_default() {
    const int32_t speed = param_get(PARAM_NATIVE_Z_SPEED);
    if (speed <= 0) {
        return kNativeErrorRange;
    }
    move_speed_set_z(speed);
    emit_z_speed();
    return 0;
}

int bang_vz() {
    int32_t v = 0;
    const int n = tql_read_int1({&v, 1});
    if (n == kRangeError) {
        return 0;
    }
    if (n == 0) {
        return z_speed_default();
    }
    // A speed of 0 would stop every move that follows.
    if (v <= 0) {
        return kNativeErrorRange;
    }
    const int32_t before = move_speed_z();
    move_speed_set_z(v);
    if (move_speed_z() != before) {
        emit_z_speed();
    }
    return 0;
}

int bang_ze() {
    native_pen_state_set(kNativePen3d);
    ze_group_start();
    const int32_t z_speed = move_speed_z();
    const int result = ze_groups();
    if (result != 0) {
        ze_drop_rest();
    }
    if (move_speed_z() != z_speed) {
        move_speed_set_z(z_speed);
        nc_emit_force(kForceZSpeed);  // the machine still has the lettered speed
    }
    return result;
}

int bang_zm() {
    int32_t target = 0;
    const int n = read_z_target(&target);
    if (n == 0) {
        return kNativeErrorCount;
    }
    if (n == 1) {
        move_z(target);
    }
    return n == kZOutsideLimits ? kNativeErrorRange : 0;
}

int bang_zo() {
    int32_t target = 0;
    const int n = read_z_target(&target);
    if (n == 0) {
        origin_set_z(param_get(PARAM_NATIVE_ORIGIN_Z));
    } else if (n == 1) {
        origin_set_z(target);
    }
    return n == kZOutsideLimits ? kNativeErrorRange : 0;
}

int bang_zz() {
    z_command_pen();
    move_mode_override_set(kModeFeed);
    while (!output_spent()) {
        std::array<float, 3> v{};
        const int n = tql_read_reals(v);
        if (n == 0 || n == kRangeError) {
            return 0;
        }
        if (n < 3) {
            return kNativeErrorCount;
        }
        float x = held_target(v[0]);
        float y = held_target(v[1]);
        map_user_xy(&x, &y, true, true);
        pen_move3_to(x, y, held_target(v[2]));
    }
    return 0;
}

int spindle_command() {
    int32_t v = 0;
    const int n = tql_read_ints({&v, 1});
    if (n == kRangeError) {
        return 0;
    }
    spindle_switch(n == 1 && v != 0 ? 1 : 0);
    return 0;
}

void ze_table_reset() {
    for (AxisWord& word : device.axis_words) {
        word = AxisWord{false, false, 1.0f, 0.0f};
    }
    axis_word('A').scaled = true;
    device.lettered_speed = 2;
}

}  // namespace tolvex

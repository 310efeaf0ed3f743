/*
 * Carries out moves at machine level, keeping the machine position, the speeds and their limits,
 * and turning each move into segments that are written as records. The public moves choose the Z
 * level, mode and speed, then go through machine_segment, which looks at the previous segment to
 * decide whether a speed record must come first. The stored position is updated only after the
 * segments are sent, because the XY and Z moves still read the old position while building them.
 * The limits have to be loaded by speed_limits_reload before a speed is set.
 */
#include "move_layer.h"

#include <array>

#include "frame.h"
#include "numeric.h"
#include "offsets.h"
#include "params.h"
#include "records.h"
#include "spindle_feed.h"
#include "z_levels.h"

namespace tolvex {
namespace {

constexpr int32_t kSpeedRecordFeed = 2;
constexpr int32_t kSpeedRecordTravel = 3;
constexpr int32_t kSpeedRecordScale = 1000;  // mm/min to thousandths of a mm per minute

struct Segment {
    std::array<int32_t, kAxisCount> target{};
    uint8_t pen = kPenKeepZ;
    int32_t speed = 0;
    int32_t mode = kModeKeepZ;
};

// Both limits start at 0, so until speed_limits_reload has run a positive speed request is held to
// 0.
struct MoveState {
    std::array<int32_t, kAxisCount> machine{};
    int16_t xy_speed = 0;
    int16_t z_speed = 0;
    int16_t xy_travel_speed = 0;
    int16_t z_travel_speed = 0;
    int32_t xy_limit = 0;
    int32_t z_limit = 0;
    int32_t mode_override = kNoModeOverride;
    uint8_t remembered_pen = 0;
    Segment previous;
    Segment current;
    uint8_t force = 0;
};
constinit MoveState moves;

// The lesser of request and limit, held to the 16-bit range: a limit above 32767 must not
// wrap to a negative speed.
int16_t held_speed(int32_t request, int32_t limit) {
    // With a limit of 3000 a request of 5000 gives 3000; with a limit of 50000 a request of 40000
    // gives 32767.
    const int32_t v = request < limit ? request : limit;
    return static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

bool is_feed_group(int32_t mode) {
    return mode == kModeDraw || mode == kModeFeed;
}

bool is_travel_group(int32_t mode) {
    return mode == kModeTravel || mode == kModeRise;
}

// Native text keeps the spindle running while it draws.
void spindle_on_when_native() {
    if (input_language() == 0) {
        spindle_switch(1);
    }
}

void dwell_point() {
    bool on = false;
    int32_t time = 0;
    dwell_get(&on, &time);
    if (on) {
        record_dwell(time);
    }
}

void nc_emit_motion(const Segment& previous, const Segment& current) {
    const int32_t speed = current.speed * kSpeedRecordScale;
    // A speed is sent when the segment leaves the group of the previous one or when a force bit is
    // set; the speed numbers themselves are not compared. A new speed within the same group
    // therefore needs nc_emit_force before its segment. After kModeKeepZ, which is in neither
    // group, the speed is sent each time.
    if (is_feed_group(previous.mode)) {
        if (!is_feed_group(current.mode) || moves.force != 0) {
            record_value(kSpeedRecordFeed, speed);
        }
    } else if (is_travel_group(previous.mode)) {
        if (!is_travel_group(current.mode) || moves.force != 0) {
            record_value(kSpeedRecordTravel, speed);
        }
    } else {
        record_value(kSpeedRecordTravel, speed);
    }
    // Mode 4 with force bits 0x01 and 0x02 gives 4 * 4 | 3 = 19, so mode and force fit in the low
    // five bits, which the mask 0xE0 clears again after the motion record.
    record_set_mode_byte(static_cast<uint8_t>(current.mode * 4 | moves.force));
    const auto& t = current.target;
    record_motion(t[kAxisX], t[kAxisY], t[kAxisZ], t[kAxisA]);
    moves.force = 0;
    record_set_mode_byte(record_get_mode_byte() & 0xE0);
}

void machine_segment(int32_t x, int32_t y, int32_t z, int32_t a, uint8_t pen, int32_t speed,
                     int32_t mode) {
    moves.current = Segment{{x, y, z, a}, pen, speed, mode};
    nc_emit_motion(moves.previous, moves.current);
    moves.previous = moves.current;
}

int32_t machine_z_for_pen(uint8_t pen) {
    int32_t pen_down = 0;
    int32_t pen_up = 0;
    z_levels_get(&pen_down, &pen_up);
    switch (pen) {
        case kPenDown:
            return pen_down;
        case kPenUp:
            return pen_up;
        default:
            return moves.machine[kAxisZ];
    }
}

// A changed pen state moves Z first. So does every pen-up move that is not yet at its level:
// the tool rises before it travels, never on a ramp through the work.
void move_xy_segments(int32_t x, int32_t y, uint8_t pen, int32_t z) {
    const auto& m = moves.machine;
    if (pen != moves.remembered_pen || (pen == kPenUp && z != m[kAxisZ])) {
        if (pen == kPenDown) {
            dwell_point();
        }
        // Lifting from -500 to 2000, for example, gives a vertical segment at the old X and Y with
        // the Z travel speed, and only then the XY segment at 2000.
        const bool rising = z > m[kAxisZ];
        machine_segment(m[kAxisX], m[kAxisY], z, m[kAxisA], pen,
                        rising ? moves.z_travel_speed : moves.z_speed,
                        rising ? kModeRise : kModeFeed);
    }
    switch (pen) {
        case kPenUp:
            machine_segment(x, y, z, m[kAxisA], pen, moves.xy_travel_speed, kModeTravel);
            break;
        case kPenDown:
            // A pen-down move that also changes the pen state comes to dwell_point twice, before
            // the Z segment and again before the drawing.
            dwell_point();
            machine_segment(x, y, z, m[kAxisA], pen, moves.xy_speed, kModeDraw);
            break;
        default:
            machine_segment(x, y, z, m[kAxisA], pen, moves.xy_speed, kModeKeepZ);
            break;
    }
}

void move_3d(int32_t x, int32_t y, int32_t z, int32_t a) {
    spindle_on_when_native();
    // The Z feed speed is used even when the mode is overridden, so a caller that wants a rapid
    // has to change that speed as well as the mode.
    const int32_t mode = moves.mode_override != kNoModeOverride ? moves.mode_override : kModeFeed;
    dwell_point();
    machine_segment(x, y, z, a, kPenKeepZ, moves.z_speed, mode);
    moves.machine[kAxisX] = x;
    moves.machine[kAxisY] = y;
    moves.machine[kAxisZ] = z;
}

bool origin_inside_xy_limits() {
    const int32_t x = origin_get(kAxisX);
    const int32_t y = origin_get(kAxisY);
    // An origin exactly on a limit counts as inside.
    return x >= param_get(PARAM_LIMIT_LOWER_X) && x <= param_get(PARAM_LIMIT_UPPER_X) &&
           y >= param_get(PARAM_LIMIT_LOWER_Y) && y <= param_get(PARAM_LIMIT_UPPER_Y);
}

}  // namespace

void move_xy(int32_t x, int32_t y, uint8_t pen) {
    spindle_on_when_native();
    const int32_t z = machine_z_for_pen(pen);
    move_xy_segments(x, y, pen, z);
    moves.machine[kAxisX] = x;
    moves.machine[kAxisY] = y;
    // For any other pen, z is already the stored machine Z, so there is nothing to store or sync.
    if (pen == kPenUp || pen == kPenDown) {
        moves.machine[kAxisZ] = z;
        position_sync_z();
    }
}

void move_xyz(int32_t x, int32_t y, int32_t z) {
    move_3d(x, y, z, moves.machine[kAxisA]);
}

void move_xyza(int32_t x, int32_t y, int32_t z, int32_t a) {
    move_3d(x, y, z, a);
    // A is stored here because move_3d leaves the stored A alone; move_xyz passes the stored A and
    // needs no update.
    moves.machine[kAxisA] = a;
}

void move_z(int32_t z) {
    const auto& m = moves.machine;
    if (z == m[kAxisZ]) {
        return;
    }
    spindle_on_when_native();
    if (z > m[kAxisZ]) {
        machine_segment(m[kAxisX], m[kAxisY], z, m[kAxisA], kPenKeepZ, moves.z_travel_speed,
                        kModeRise);
    } else {
        dwell_point();
        machine_segment(m[kAxisX], m[kAxisY], z, m[kAxisA], kPenKeepZ, moves.z_speed, kModeFeed);
    }
    moves.machine[kAxisZ] = z;
    position_sync_z();
}

void move_home(int32_t x, int32_t y) {
    // move_z and move_xy switch the spindle on for native text, so without this lock the travel
    // would ask for it again right after spindle_switch(0).
    spindle_allow_start(false);
    const int32_t xy_speed = moves.xy_speed;
    const int32_t z_travel_speed = moves.z_travel_speed;
    // The travel below keeps Z and so runs at xy_speed, not at the travel speed; xy_speed is lent
    // the travel value and gets its own back afterwards.
    move_speed_set_xy(moves.xy_travel_speed);
    move_z(param_get(PARAM_LIMIT_UPPER_Z));
    spindle_switch(0);
    move_xy(x, y, kPenKeepZ);
    move_speed_set_xy(xy_speed);
    move_speed_set_z_travel(z_travel_speed);
    position_sync_xy();
    position_sync_z();
    position_sync_a();
    spindle_allow_start(true);
}

void move_home_origin() {
    if (origin_inside_xy_limits()) {
        move_home(origin_get(kAxisX), origin_get(kAxisY));
    } else {
        move_home(0, 0);
    }
}

void move_speed_set_xy(int32_t speed) {
    moves.xy_speed = held_speed(speed, moves.xy_limit);
}

void move_speed_set_z(int32_t speed) {
    moves.z_speed = held_speed(speed, moves.z_limit);
}

void move_speed_set_xy_travel(int32_t speed) {
    moves.xy_travel_speed = held_speed(speed, moves.xy_limit);
}

void move_speed_set_z_travel(int32_t speed) {
    moves.z_travel_speed = held_speed(speed, moves.z_limit);
}

int32_t move_speed_xy() {
    return moves.xy_speed;
}

int32_t move_speed_z() {
    return moves.z_speed;
}

int32_t move_speed_xy_travel() {
    return moves.xy_travel_speed;
}

int32_t move_speed_z_travel() {
    return moves.z_travel_speed;
}

void speed_limits_reload() {
    moves.xy_limit = param_get(PARAM_XY_SPEED_LIMIT);
    moves.z_limit = param_get(PARAM_Z_SPEED_LIMIT);
    // The setters hold each speed to the stored limits, so the limits have to be loaded first.
    move_speed_set_xy(moves.xy_limit);
    move_speed_set_z(moves.z_limit);
    move_speed_set_xy_travel(moves.xy_limit);
    move_speed_set_z_travel(moves.z_limit);
}

int32_t move_machine(int axis) {
    return moves.machine[axis];
}

void move_machine_set_xy(int32_t x, int32_t y) {
    moves.machine[kAxisX] = x;
    moves.machine[kAxisY] = y;
}

void move_machine_set_z(int32_t z) {
    moves.machine[kAxisZ] = z;
}

void move_machine_set_a(int32_t a) {
    moves.machine[kAxisA] = a;
}

void move_mode_override_set(int32_t mode) {
    moves.mode_override = mode;
}

void move_pen_state_set(uint8_t pen) {
    moves.remembered_pen = pen;
}

void nc_emit_force(uint8_t bits) {
    // Bits add up until a segment is sent, which clears them: 0x01 followed by 0x02 gives 0x03.
    moves.force = bits == 0 ? 0 : static_cast<uint8_t>(moves.force | bits);
}

void move_segments_set(int32_t x, int32_t y, int32_t z, int32_t a) {
    moves.previous = Segment{{x, y, z, a}, kPenKeepZ, 0, kModeKeepZ};
    moves.current = moves.previous;
}

// Machine Z and A, the remembered pen, the two segments and the force bits keep their values here.
void move_layer_reset() {
    move_machine_set_xy(0, 0);
    speed_limits_reload();
    if (param_get(PARAM_SPINDLE_SPEED) <= 0) {
        record_spindle(0);
    }
    moves.mode_override = kNoModeOverride;
}

}  // namespace tolvex

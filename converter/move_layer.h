// The machine move layer below both interpreters: the machine position, the four speeds and
// their limits, the Z level for the pen state, and the sequencing that sends a speed record
// when the move group changes and then the motion record of every segment. Lengths are
// thousandths of a millimetre (A: of a degree), machine coordinates; speeds mm per minute.
#pragma once

#include <cstdint>

namespace tolvex {

enum MoveAxis : int { kAxisX, kAxisY, kAxisZ, kAxisA, kAxisCount };

// Pen states of an XY move.
inline constexpr uint8_t kPenUp = 0x00;
inline constexpr uint8_t kPenDown = 0xFF;
inline constexpr uint8_t kPenKeepZ = 0x80;

// Move modes of a segment.
inline constexpr int32_t kModeTravel = 0;  // pen-up XY, and the NC rapid
inline constexpr int32_t kModeDraw = 1;    // pen-down XY
inline constexpr int32_t kModeRise = 2;    // Z upward
inline constexpr int32_t kModeFeed = 3;    // Z downward, and the 3- and 4-axis feed moves
inline constexpr int32_t kModeKeepZ = 4;   // XY that keeps Z
inline constexpr int32_t kNoModeOverride = -1;

// Force bits: the speed of that kind was set, so the next segment sends its speed.
inline constexpr uint8_t kForceXySpeed = 0x01;
inline constexpr uint8_t kForceZSpeed = 0x02;

// XY move with a pen state: pen up and pen down first go to their Z level (a Z segment when
// the pen state differs from the remembered one); any other pen keeps Z.
void move_xy(int32_t x, int32_t y, uint8_t pen);
void move_xyz(int32_t x, int32_t y, int32_t z);
void move_xyza(int32_t x, int32_t y, int32_t z, int32_t a);
// Z alone; nothing when z is the machine Z.
void move_z(int32_t z);
// Raise to the upper Z limit, spindle off, travel to (x, y); spindle starts are forbidden
// meanwhile.
void move_home(int32_t x, int32_t y);
// move_home to the user origin when it lies inside the XY limits, else to machine (0, 0).
void move_home_origin();

// A set speed is the lesser of the request and its limit, held to the 16-bit range.
void move_speed_set_xy(int32_t speed);
void move_speed_set_z(int32_t speed);
void move_speed_set_xy_travel(int32_t speed);
void move_speed_set_z_travel(int32_t speed);
int32_t move_speed_xy();
int32_t move_speed_z();
int32_t move_speed_xy_travel();
int32_t move_speed_z_travel();
// Limits from parameters 5000 (XY) and 5001 (Z); every speed := its limit.
void speed_limits_reload();

int32_t move_machine(int axis);
void move_machine_set_xy(int32_t x, int32_t y);
void move_machine_set_z(int32_t z);
void move_machine_set_a(int32_t a);

// kNoModeOverride, or the mode the next 3- or 4-axis move uses.
void move_mode_override_set(int32_t mode);
// The pen state the next XY move compares with (0x80 after the native Z-levels command).
void move_pen_state_set(uint8_t pen);
// ORs force bits in; 0 clears them.
void nc_emit_force(uint8_t bits);

// Both segment records := the position with pen 0x80, speed 0 and mode 4, so that the next
// segment sends its speed (the position reset's step).
void move_segments_set(int32_t x, int32_t y, int32_t z, int32_t a);
// The full reset's step: machine X, Y := 0, the limits and speeds, "!MC0;" when parameter
// 1006 is 0 or less, no mode override.
void move_layer_reset();

}  // namespace tolvex

// NC motion: the NC position record that every NC move consults, the last modal steps of a
// block (units, compensation mode, return level, canned-cycle group), G53, the motion step,
// and the move-to operations that carry NC coordinates to the pen layer. Lengths are floats
// in thousandths of a millimetre (A: of a degree), NC coordinates.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// Feed flag: a rapid or a feed move. Incremental flag: move-to values are increments.
inline constexpr uint8_t kFeedRapid = 0x00;
inline constexpr uint8_t kFeedCut = 0xFF;
inline constexpr uint8_t kAbsolute = 0x00;
inline constexpr uint8_t kIncremental = 0xFF;

// Compensation modes.
inline constexpr int32_t kCompOff = 0;
inline constexpr int32_t kCompLeft = 41;
inline constexpr int32_t kCompRight = 42;

// Return levels of the canned cycles.
inline constexpr int32_t kReturnInitial = 98;
inline constexpr int32_t kReturnR = 99;

void nc_feed_flag_set(uint8_t flag);
uint8_t nc_feed_flag();
void nc_incremental_set(uint8_t flag);
uint8_t nc_incremental();
// The offset distance of the compensation: the selected D-table entry.
void nc_comp_radius_set(float radius);
float nc_comp_radius();
// Parameter 3044: 0 = type A, 1 = type B. Also the notifier of 3044.
void nc_offset_type_set(int32_t type);
int32_t nc_offset_type();
void nc_offset_type_notify(int32_t slot, int32_t value);

// The current NC position; axis: kAxisX ... kAxisA of the move layer.
float nc_position(int axis);
void nc_position_set(int axis, float value);
// 1 while no offset path is in progress.
int32_t nc_comp_idle();
void nc_comp_idle_set(int32_t idle);

int32_t nc_comp_mode();
bool nc_comp_active();
int32_t nc_return_level();

// Motion mode := mode (G number + 1), and any canned cycle is cancelled.
void nc_set_motion_mode(int32_t mode);
// No canned cycle, and the cycle state back to its start values.
void nc_cycle_cancel();

// The full reset's steps: compensation off; return level 98.
void nc_comp_mode_off();
void nc_return_level_reset();

// Executor steps, in the executor's order.
void nc_units_step(const nc_block& block);
void nc_comp_mode_step(const nc_block& block);
void nc_return_level_step(const nc_block& block);
void nc_cycle_mode_step(const nc_block& block);
void nc_motion(nc_block& block);
// G53: records the machine-coordinate target and takes the axis words out of the block, so
// that its motion step moves no axis. Nothing while compensation is on.
void nc_g53_move(nc_block& block);

// Three- and four-axis moves to an NC point, increments while the incremental flag is set
// (a sum beyond the 23-bit range is held at its end).
void nc_move_to(float x, float y, float z);
void nc_move_to4(float x, float y, float z, float a);
// The pen-layer move with the feed flag: a rapid travels at the rapid speed.
void machine_move3(float x, float y, float z, uint8_t feed);
void machine_move4(float x, float y, float z, float a, uint8_t feed);

}  // namespace tolvex

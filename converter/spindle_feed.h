// The spindle state shared by both readers, and the NC feed and rapid speeds: what the move
// layer and the reset need of them.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// on = 1: on at the speed in force, when spindle control is enabled, the permission is 1
// and starts are allowed (nothing when it runs already). Otherwise off: "!MC0;" when it ran.
// Parameter 1006 follows: the speed when switched on, 0 when off.
void spindle_switch(int32_t on);
// rpm held to 100-1000000; a running spindle takes a new speed at once (while spindle
// commands are enabled).
void spindle_set_speed(int32_t rpm);
// Starts are forbidden while the move layer travels home.
void spindle_allow_start(bool allowed);
void spindle_permission_set(int32_t permission);
// The full reset's step: speed from parameter 1006, running when it is not 0, enabled when
// parameter 4000 is 0, permission 1, starts allowed.
void spindle_reset();
// Notifier of parameter 4000: spindle commands are enabled when it is 0.
void spindle_enable_notify(int32_t slot, int32_t value);

// The S word: a speed code below 100 (held to 40-82) or rpm, rounded to the nearest 100.
void nc_spindle_word(const nc_block& block);
// The F word: the feed base, sent at once; the next segment sends its speed again.
void nc_feed_word(const nc_block& block);

// Feed: override per cent x base (mm/min), held to the feed maximum and to the rapid speed.
void feed_setup(float base, int32_t maximum, int32_t override_percent);
// Sets the move layer's Z speed to the feed and sends its speed record.
void nc_feed();
// Rapid: override per cent x base, held to the move layer's Z travel speed.
void rapid_setup(int32_t base, int32_t override_percent);
// Sets the move layer's Z travel speed to the rapid speed and sends its speed record.
void nc_rapid();

}  // namespace tolvex

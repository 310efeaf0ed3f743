// The spindle state shared by both readers, and the NC feed and rapid speeds: what the move
// layer and the reset need of them.
#pragma once

#include <cstdint>

namespace tolvex {

// on = 1: on at the speed in force, when spindle control is enabled, the permission is 1
// and starts are allowed (nothing when it runs already). Otherwise off: "!MC0;" when it ran.
// Parameter 1006 follows: the speed when switched on, 0 when off.
void spindle_switch(int32_t on);
// Starts are forbidden while the move layer travels home.
void spindle_allow_start(bool allowed);
void spindle_permission_set(int32_t permission);
// The full reset's step: speed from parameter 1006, running when it is not 0, enabled when
// parameter 4000 is 0, permission 1, starts allowed.
void spindle_reset();
// Notifier of parameter 4000: spindle commands are enabled when it is 0.
void spindle_enable_notify(int32_t slot, int32_t value);

// Feed: override per cent x base (mm/min), held to the feed maximum and to the rapid speed.
void feed_setup(float base, int32_t maximum, int32_t override_percent);
// Sets the move layer's Z speed to the feed and sends its speed record.
void nc_feed();
// Rapid: override per cent x base, held to the move layer's Z travel speed.
void rapid_setup(int32_t base, int32_t override_percent);
// Sets the move layer's Z travel speed to the rapid speed and sends its speed record.
void nc_rapid();

}  // namespace tolvex

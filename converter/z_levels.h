// The native pen levels and dwell that the move layer applies to pen-up and pen-down moves.
// The levels are machine Z coordinates derived from their offsets over the Z origin.
#pragma once

#include <cstdint>

namespace tolvex {

// Offsets from parameters 2007 (pen down) and 2008 (pen up), then z_levels_apply.
void z_levels_from_params();
// Pen-down level := Z origin + its offset, held within [lower Z limit, the Z origin held to the
// limits]; pen-up level := Z origin + its offset, held within [that origin, upper Z limit].
void z_levels_apply();
void z_levels_get(int32_t* pen_down, int32_t* pen_up);
// A new offset for one level, and that level derived from it with the same hold.
void z_level_pen_down_set(int32_t offset);
void z_level_pen_up_set(int32_t offset);
int32_t z_level_pen_up_offset();
// Notifier of parameters 2007 and 2008: the offsets are read again, and in native mode the pen
// goes to its new level where it stands.
void z_levels_notify(int32_t slot, int32_t value);

// Dwell before pen-down and 3-D moves: on with a time, 0 = off. Off when the library is
// loaded; a full reset keeps it.
void dwell_set(int32_t time);
void dwell_get(bool* on, int32_t* time);

}  // namespace tolvex

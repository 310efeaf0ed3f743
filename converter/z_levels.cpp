/*
 * Keeps the requested pen offsets beside the Z levels derived from them, together with the dwell.
 * The levels are computed when set and not when read, so a change of origin or limits shows only
 * after z_levels_apply runs.
 */
#include "z_levels.h"

#include "frame.h"
#include "move_layer.h"
#include "numeric.h"
#include "offsets.h"
#include "params.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

// Offsets are stored unheld, so a level cut off by a limit can recover once the origin or limit
// moves.
struct ZLevelState {
    int32_t pen_down_offset = 0;
    int32_t pen_up_offset = 0;
    int32_t pen_down = 0;
    int32_t pen_up = 0;
    bool dwell_on = false;
    int32_t dwell_time = 0;
};
constinit ZLevelState levels;

// Lower bound first, so that crossed limits still give one answer.
int32_t hold(int32_t v, int32_t low, int32_t high) {
    if (v < low) {
        return low;
    }
    return v > high ? high : v;
}

// Shared by both levels as the bound between them, which keeps pen-down from lying above pen-up
// while the limits are in order.
int32_t held_origin() {
    return hold(origin_get(kAxisZ), param_get(PARAM_LIMIT_LOWER_Z), param_get(PARAM_LIMIT_UPPER_Z));
}

// The pen-down level never lies above the origin, the pen-up level never below it.
void derive_pen_down() {
    // With origin 1000 and offset 300 the sum 1300 is held back to 1000.
    levels.pen_down = hold(add_saturated(origin_get(kAxisZ), levels.pen_down_offset),
                           param_get(PARAM_LIMIT_LOWER_Z), held_origin());
}

void derive_pen_up() {
    levels.pen_up = hold(add_saturated(origin_get(kAxisZ), levels.pen_up_offset), held_origin(),
                         param_get(PARAM_LIMIT_UPPER_Z));
}

}  // namespace

void z_levels_from_params() {
    levels.pen_down_offset = param_get(PARAM_PEN_DOWN_LEVEL);
    levels.pen_up_offset = param_get(PARAM_PEN_UP_LEVEL);
    z_levels_apply();
}

void z_levels_apply() {
    derive_pen_down();
    derive_pen_up();
}

// The parameter is not written, so the next z_levels_from_params replaces this offset.
void z_level_pen_down_set(int32_t offset) {
    levels.pen_down_offset = offset;
    derive_pen_down();
}

void z_level_pen_up_set(int32_t offset) {
    levels.pen_up_offset = offset;
    derive_pen_up();
}

int32_t z_level_pen_up_offset() {
    return levels.pen_up_offset;
}

// The arguments are not needed, as both parameters are read afresh. The levels must be derived
// before the pen is reapplied.
void z_levels_notify(int32_t, int32_t) {
    z_levels_from_params();
    if (input_language() == 0) {
        pen_reapply();
    }
}

void z_levels_get(int32_t* pen_down, int32_t* pen_up) {
    *pen_down = levels.pen_down;
    *pen_up = levels.pen_up;
}

// Only 0 switches the dwell off; a negative time counts as on.
void dwell_set(int32_t time) {
    levels.dwell_on = time != 0;
    levels.dwell_time = time;
}

void dwell_get(bool* on, int32_t* time) {
    *on = levels.dwell_on;
    *time = levels.dwell_time;
}

}  // namespace tolvex

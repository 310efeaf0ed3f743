#include "z_levels.h"

#include "move_layer.h"
#include "numeric.h"
#include "offsets.h"
#include "params.h"

namespace tolvex {
namespace {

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

}  // namespace

void z_levels_from_params() {
    levels.pen_down_offset = param_get(PARAM_PEN_DOWN_LEVEL);
    levels.pen_up_offset = param_get(PARAM_PEN_UP_LEVEL);
    z_levels_apply();
}

void z_levels_apply() {
    const int32_t lower = param_get(PARAM_LIMIT_LOWER_Z);
    const int32_t upper = param_get(PARAM_LIMIT_UPPER_Z);
    const int32_t origin = origin_get(kAxisZ);
    const int32_t held_origin = hold(origin, lower, upper);
    levels.pen_down = hold(add_saturated(origin, levels.pen_down_offset), lower, held_origin);
    levels.pen_up = hold(add_saturated(origin, levels.pen_up_offset), held_origin, upper);
}

void z_levels_get(int32_t* pen_down, int32_t* pen_up) {
    *pen_down = levels.pen_down;
    *pen_up = levels.pen_up;
}

void dwell_set(int32_t time) {
    levels.dwell_on = time != 0;
    levels.dwell_time = time;
}

void dwell_get(bool* on, int32_t* time) {
    *on = levels.dwell_on;
    *time = levels.dwell_time;
}

}  // namespace tolvex

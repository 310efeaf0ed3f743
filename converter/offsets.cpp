#include "offsets.h"

#include <array>

#include "frame.h"
#include "move_layer.h"
#include "numeric.h"
#include "params.h"
#include "pen_layer.h"
#include "records.h"
#include "z_levels.h"

namespace tolvex {
namespace {

constexpr int32_t kWorkOffsetSets = 6;
constexpr int32_t kWorkOffsetStride = 6;  // ids per set: X, Y, Z, A and two unused

struct OffsetState {
    std::array<int32_t, kAxisCount> origin{};
    // The machine position given by the parameters at the last full reset.
    std::array<int32_t, kAxisCount> position{};
};
constinit OffsetState offsets;

bool native_mode() {
    return input_language() == 0;
}

void origin_from_slots(int32_t first_slot) {
    for (int axis = 0; axis < kAxisCount; ++axis) {
        offsets.origin[axis] = param_get(first_slot + axis);
    }
}

int32_t selected_set_slot() {
    const int32_t selected = param_get(PARAM_WORK_OFFSET);
    const int32_t set = selected >= 0 && selected < kWorkOffsetSets ? selected : 0;
    return PARAM_WORK_OFFSET_G54_X + set * kWorkOffsetStride;
}

float user_value(int axis) {
    return static_cast<float>(int64_t{move_machine(axis)} - offsets.origin[axis]);
}

}  // namespace

void origin_from_params() {
    origin_from_slots(native_mode() ? PARAM_NATIVE_ORIGIN_X : PARAM_COMMON_OFFSET_X);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        offsets.position[axis] = param_get(PARAM_POSITION_X + axis);
    }
}

void origin_for_system() {
    if (native_mode()) {
        origin_from_slots(PARAM_NATIVE_ORIGIN_X);
    } else {
        const int32_t set = selected_set_slot();
        for (int axis = 0; axis < kAxisCount; ++axis) {
            offsets.origin[axis] =
                add_saturated(param_get(PARAM_COMMON_OFFSET_X + axis), param_get(set + axis));
        }
    }
    z_levels_from_params();
}

void position_reset() {
    const auto& p = offsets.position;
    move_segments_set(p[kAxisX], p[kAxisY], p[kAxisZ], p[kAxisA]);
    speed_limits_reload();
    move_machine_set_xy(p[kAxisX], p[kAxisY]);
    move_machine_set_z(p[kAxisZ]);
    move_machine_set_a(p[kAxisA]);
    position_sync_xy();
    position_sync_z();
    position_sync_a();
}

int32_t origin_get(int axis) {
    return offsets.origin[axis];
}

int32_t to_machine(int axis, int32_t user) {
    return add_saturated(user, offsets.origin[axis]);
}

void position_sync_xy() {
    record_set_last_sent(0x3, move_machine(kAxisX), move_machine(kAxisY), 0, 0);
    pen_set_xy(user_value(kAxisX), user_value(kAxisY));
}

void position_sync_z() {
    record_set_last_sent(0x4, 0, 0, move_machine(kAxisZ), 0);
    pen_set_z(user_value(kAxisZ));
}

void position_sync_a() {
    pen_set_a(user_value(kAxisA));
}

}  // namespace tolvex

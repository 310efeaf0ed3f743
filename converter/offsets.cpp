/*
 * Holds one origin per axis and keeps the values derived from it in step. The usual chain is to
 * write offsets.origin, let machine_limits recompute the user limits and the window, then let the
 * position_sync functions recompute the pen and NC positions from the move layer's position. NC
 * code edits the offset table instead, and nc_sync_position turns the table into the origin, so an
 * edit has no effect until that runs. In a full reset, nc_offsets_reset belongs after
 * origin_from_params and before origin_for_system.
 */
#include "offsets.h"

#include <array>

#include "frame.h"
#include "motion.h"
#include "move_layer.h"
#include "numeric.h"
#include "params.h"
#include "pen_layer.h"
#include "pipeline.h"
#include "records.h"
#include "tool_offsets.h"
#include "window.h"
#include "z_levels.h"

namespace tolvex {
namespace {

constexpr int32_t kWorkOffsetStride = 6;  // ids per set: X, Y, Z, A and two unused
constexpr int32_t kCommonSet = 0;
constexpr int32_t kG53Code = 53;

using AxisValues = std::array<int32_t, kAxisCount>;

struct OffsetState {
    AxisValues origin{};
    AxisValues limit_low{};  // work-area limits in user coordinates
    AxisValues limit_high{};
    // The machine position given by the parameters at the last full reset.
    AxisValues position{};
    // Index 0 is the common set, so index n is also the P number of G10.
    std::array<AxisValues, kWorkOffsetSets + 1> work_offsets{};
    // Runs from 1 to 6, one above the value in PARAM_WORK_OFFSET.
    int32_t selected = 1;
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

// Slot of X of set n (1 = G54); Y, Z, A follow.
int32_t set_slot(int32_t n) {
    // G54 starts at slot 147, G55 at 153 and G59 at 177.
    return PARAM_WORK_OFFSET_G54_X + (n - 1) * kWorkOffsetStride;
}

int32_t selected_set_slot() {
    const int32_t selected = param_get(PARAM_WORK_OFFSET);
    // The parameter counts from 0, and a value outside 0-5 falls back to G54: 2 gives slot 159, 7
    // gives slot 147.
    return set_slot(selected >= 0 && selected < kWorkOffsetSets ? selected + 1 : 1);
}

float user_value(int axis) {
    // The 64-bit difference cannot overflow. The float holds it exactly only up to a magnitude of
    // 16777216.
    return static_cast<float>(int64_t{move_machine(axis)} - offsets.origin[axis]);
}

// Sets 1-6 carry the active tool-length offset in their Z; the parameters hold them without.
void sets_from_params(int32_t length_offset) {
    for (int32_t n = 1; n <= kWorkOffsetSets; ++n) {
        for (int axis = 0; axis < kAxisCount; ++axis) {
            offsets.work_offsets[n][axis] = param_get(set_slot(n) + axis);
        }
        // With -1000 in the parameter and a length offset of 300 the table holds -700;
        // sets_to_params subtracts the 300 again.
        offsets.work_offsets[n][kAxisZ] =
            add_saturated(offsets.work_offsets[n][kAxisZ], length_offset);
    }
}

void sets_to_params() {
    for (int32_t n = 1; n <= kWorkOffsetSets; ++n) {
        const AxisValues& set = offsets.work_offsets[n];
        param_set(set_slot(n) + kAxisX, set[kAxisX]);
        param_set(set_slot(n) + kAxisY, set[kAxisY]);
        // Without the subtraction the next sets_from_params would add the length offset a second
        // time. param_set runs no notifier, so these writes do not re-enter work_offsets_notify.
        param_set(set_slot(n) + kAxisZ, saturate_i32(int64_t{set[kAxisZ]} - nc_length_offset()));
    }
}

struct AltAxis {
    NcWord word;
    float nc_block::*value;
};
// Indexed by axis number, so the rows must stay in the order X, Y, Z, A.
constexpr AltAxis kAltAxes[kAxisCount] = {{kWordAltX, &nc_block::alt_x},
                                          {kWordAltY, &nc_block::alt_y},
                                          {kWordAltZ, &nc_block::alt_z},
                                          {kWordAltA, &nc_block::alt_a}};

}  // namespace

// Must run after each change of the origin. With the default X limits of -500000 and 500000, an
// origin of 10000 gives user limits of -510000 and 490000.
void machine_limits() {
    static constexpr int32_t kLowerSlots[kAxisCount] = {PARAM_LIMIT_LOWER_X, PARAM_LIMIT_LOWER_Y,
                                                        PARAM_LIMIT_LOWER_Z, PARAM_LIMIT_LOWER_A};
    static constexpr int32_t kUpperSlots[kAxisCount] = {PARAM_LIMIT_UPPER_X, PARAM_LIMIT_UPPER_Y,
                                                        PARAM_LIMIT_UPPER_Z, PARAM_LIMIT_UPPER_A};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        offsets.limit_low[axis] =
            saturate_i32(static_cast<int64_t>(param_get(kLowerSlots[axis])) - offsets.origin[axis]);
        offsets.limit_high[axis] =
            saturate_i32(static_cast<int64_t>(param_get(kUpperSlots[axis])) - offsets.origin[axis]);
    }
    window_set(offsets.limit_low[kAxisX], offsets.limit_low[kAxisY], offsets.limit_high[kAxisX],
               offsets.limit_high[kAxisY]);
    window_set_z(offsets.limit_low[kAxisZ], offsets.limit_high[kAxisZ]);
    window_set_a(offsets.limit_low[kAxisA], offsets.limit_high[kAxisA]);
}

int32_t limit_low(int axis) {
    return offsets.limit_low[axis];
}

int32_t limit_high(int axis) {
    return offsets.limit_high[axis];
}

void origin_from_params() {
    // In NC mode this is the common offset alone, without the selected set, because
    // nc_offsets_reset copies it into set 0.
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
            // Reads the parameters and not the table, so Z comes without a length offset, in line
            // with the 0 that nc_offsets_reset uses.
            offsets.origin[axis] =
                add_saturated(param_get(PARAM_COMMON_OFFSET_X + axis), param_get(set + axis));
        }
    }
    machine_limits();
    z_levels_from_params();
}

void position_reset() {
    const auto& p = offsets.position;
    move_segments_set(p[kAxisX], p[kAxisY], p[kAxisZ], p[kAxisA]);
    speed_limits_reload();
    move_machine_set_xy(p[kAxisX], p[kAxisY]);
    move_machine_set_z(p[kAxisZ]);
    move_machine_set_a(p[kAxisA]);
    // The sync functions subtract the origin from the machine position, so the origin must be
    // final and the machine setters done before them.
    position_sync_xy();
    position_sync_z();
    position_sync_a();
}

void nc_reset_position() {
    // Taken from the parameters directly, since offsets.position still holds the values of the
    // last full reset. A is left as it is.
    move_machine_set_xy(param_get(PARAM_POSITION_X), param_get(PARAM_POSITION_Y));
    move_machine_set_z(param_get(PARAM_POSITION_Z));
    position_sync_xy();
    position_sync_z();
}

// Leaves the offset table alone, so a later nc_sync_position replaces this origin.
void origin_set_xy(int32_t x, int32_t y) {
    offsets.origin[kAxisX] = x;
    offsets.origin[kAxisY] = y;
    machine_limits();
    position_sync_xy();
}

void origin_set_z(int32_t z) {
    offsets.origin[kAxisZ] = z;
    machine_limits();
    z_levels_apply();
    position_sync_z();
}

int32_t origin_get(int axis) {
    return offsets.origin[axis];
}

int32_t to_machine(int axis, int32_t user) {
    return add_saturated(user, offsets.origin[axis]);
}

void position_sync_xy() {
    record_set_last_sent(0x3, move_machine(kAxisX), move_machine(kAxisY), 0, 0);
    // The pen_set_xy call below also runs label_cr_clear, so each XY sync does so even when the
    // position is unchanged.
    pen_set_xy(user_value(kAxisX), user_value(kAxisY));
    nc_position_set(kAxisX, user_value(kAxisX));
    nc_position_set(kAxisY, user_value(kAxisY));
}

void position_sync_z() {
    record_set_last_sent(0x4, 0, 0, move_machine(kAxisZ), 0);
    pen_set_z(user_value(kAxisZ));
    nc_position_set(kAxisZ, user_value(kAxisZ));
}

void position_sync_a() {
    pen_set_a(user_value(kAxisA));
    nc_position_set(kAxisA, user_value(kAxisA));
}

void nc_offsets_reset() {
    // The origin must not yet include the selected set: with common 1000 and set 200, copying 1200
    // here would make nc_sync_position arrive at 1400.
    offsets.work_offsets[kCommonSet] = offsets.origin;
    sets_from_params(0);  // the same reset takes the length offset back to 0
}

void nc_select_work_offset(int32_t n) {
    // Changes only the selection; the origin follows when nc_sync_position runs.
    offsets.selected = n < 1 ? 1 : n > kWorkOffsetSets ? kWorkOffsetSets : n;
    param_set(PARAM_WORK_OFFSET, offsets.selected - 1);
}

void nc_sync_position() {
    const AxisValues& common = offsets.work_offsets[kCommonSet];
    const AxisValues& set = offsets.work_offsets[offsets.selected];
    for (int axis = 0; axis < kAxisCount; ++axis) {
        offsets.origin[axis] = add_saturated(common[axis], set[axis]);
    }
    machine_limits();
    position_sync_xy();
    position_sync_z();
    position_sync_a();
}

void nc_work_offsets_shift_z(int32_t delta) {
    // Set 0 is left out because the origin adds it to the selected set, which would count delta
    // twice. The origin itself stays until nc_sync_position runs.
    for (int32_t n = 1; n <= kWorkOffsetSets; ++n) {
        offsets.work_offsets[n][kAxisZ] = add_saturated(offsets.work_offsets[n][kAxisZ], delta);
    }
}

void nc_g10_work_offset(const nc_block& block) {
    // P indexes the table directly, so this check also keeps the access in bounds.
    if (block.p < kCommonSet || block.p > kWorkOffsetSets) {
        return;
    }
    AxisValues& set = offsets.work_offsets[block.p];
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (block.has(kAltAxes[axis].word)) {
            set[axis] = truncate_i32(block.*kAltAxes[axis].value);
        }
    }
    // The new Z is given without the tool-length offset, which G54-G59 carry.
    if (block.p != kCommonSet && block.has(kWordAltZ)) {
        // Only for a Z given in this block, since a kept Z already includes the offset. A Z word
        // of -5000 with a length offset of 300 is stored as -4700.
        set[kAxisZ] = add_saturated(set[kAxisZ], nc_length_offset());
    }
    nc_sync_position();
}

void nc_g92(const nc_block& block) {
    AxisValues shift{};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (block.has(kAltAxes[axis].word)) {
            // Raising the origin lowers the user position by the same amount: at position 5000 a
            // word of 1000 gives a shift of 4000, and the position then reads 1000. Axes without a
            // word shift by 0.
            shift[axis] = truncate_i32(nc_position(axis) - block.*kAltAxes[axis].value);
        }
    }
    // Shifting all six sets alike keeps the distances between them, barring saturation.
    for (int32_t n = 1; n <= kWorkOffsetSets; ++n) {
        for (int axis = 0; axis < kAxisCount; ++axis) {
            offsets.work_offsets[n][axis] =
                add_saturated(offsets.work_offsets[n][axis], shift[axis]);
        }
    }
    sets_to_params();
    nc_sync_position();
}

bool nc_g53_active() {
    return nc_current_block().code(kGroupNonModal) == kG53Code;
}

void origin_xy_notify(int32_t, int32_t) {
    // The native and the common ids share this notifier, and the mode, not the slot, decides which
    // pair is read.
    if (native_mode()) {
        origin_set_xy(param_get(PARAM_NATIVE_ORIGIN_X + kAxisX),
                      param_get(PARAM_NATIVE_ORIGIN_X + kAxisY));
        return;
    }
    offsets.work_offsets[kCommonSet][kAxisX] = param_get(PARAM_COMMON_OFFSET_X + kAxisX);
    offsets.work_offsets[kCommonSet][kAxisY] = param_get(PARAM_COMMON_OFFSET_X + kAxisY);
    nc_sync_position();
}

void origin_z_notify(int32_t, int32_t) {
    if (native_mode()) {
        origin_set_z(param_get(PARAM_NATIVE_ORIGIN_Z));
        return;
    }
    offsets.work_offsets[kCommonSet][kAxisZ] = param_get(PARAM_COMMON_OFFSET_X + kAxisZ);
    nc_sync_position();
}

void work_offsets_notify(int32_t, int32_t) {
    // A change of one id reloads all six sets, adding the active length offset that the parameters
    // leave out.
    sets_from_params(nc_length_offset());
    // In native mode the origin is the native user origin: the table waits for NC code.
    if (!native_mode()) {
        nc_sync_position();
    }
}

}  // namespace tolvex

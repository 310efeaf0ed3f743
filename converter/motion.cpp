/*
 * Turns the motion words of an NC block into machine moves, keeping the NC position and the modal
 * settings they depend on. The modal steps come before nc_motion, which settles the feed and
 * incremental flags and then either hands over to the compensation queue or resolves the axis
 * targets in line_or_arc. Lines pass through nc_move_to4, which adds increments, ends a pending
 * offset path and updates the position; nc_move_to does the same for three axes. The flags are
 * shared state, not arguments, so they must be right before a move-to is called.
 */
#include "motion.h"

#include <array>

#include "arcs.h"
#include "comp_queue.h"
#include "compensation.h"
#include "cycles.h"
#include "error_codes.h"
#include "executor.h"
#include "frame.h"
#include "gcode_tables.h"
#include "move_layer.h"
#include "numeric.h"
#include "pen_layer.h"
#include "records.h"
#include "scaling.h"

namespace tolvex {
namespace {

constexpr int32_t kG53Code = 53;
constexpr int32_t kRecordAxisA = 4;  // record_force_axis numbers A as 4

// comp_idle is separate from the compensation mode: G40 turns the mode off at once while an offset
// path may still be open, so mode off with comp_idle 0 means a pending cancel.
struct NcPosition {
    uint8_t feed = kFeedRapid;
    uint8_t incremental = kAbsolute;
    float comp_radius = 0.0f;
    int32_t offset_type = 0;
    std::array<float, kAxisCount> position{};
    int32_t comp_idle = 1;
};
constinit NcPosition nc;

struct MotionModalState {
    int32_t comp_mode = kCompOff;
    int32_t return_level = kReturnInitial;
};
constinit MotionModalState motion_modal;

bool is_line_mode(int32_t mode) {
    return mode == kMotionG00 || mode == kMotionG01;
}

bool incremental_mode() {
    return nc_distance_mode() == kDistanceIncremental;
}

// An increment added to the current position, held to the 23-bit range.
float from_current(int axis, float value) {
    // An increment of 1000 at position 8388000 sums to 8389000, past the range, and is held at
    // 8388607. An absolute value is returned unchanged.
    if (nc.incremental == kAbsolute) {
        return value;
    }
    const float sum = nc.position[axis] + value;
    if (fits_bits(sum, 23)) {
        return sum;
    }
    return sum >= 0.0f ? 8388607.0f : -8388608.0f;
}

// The target of one axis of the motion step: a word scaled under G51 (about the centre for an
// absolute value), else the current position or no increment.
float axis_target(const nc_block& block, NcWord word, float value, int axis,
                  float (*scale_point)(float)) {
    // On a line, a missing word must leave its axis still in either distance mode. With X at 5000
    // and no X word the result is 0 for increments, to which from_current later adds 5000, or 5000
    // itself for absolute values.
    if (!block.has(word)) {
        return incremental_mode() ? 0.0f : nc.position[axis];
    }
    record_force_axis(axis);
    if (!nc_scaling_on()) {
        return value;
    }
    return incremental_mode() ? nc_scale_value(value) : scale_point(value);
}

// I, J, K and R are lengths, not points, so under G51 they go through nc_scale_value in both
// distance modes, not through the scaling of a point.
float arc_word(const nc_block& block, NcWord word, float value) {
    if (!block.has(word)) {
        return 0.0f;
    }
    return nc_scaling_on() ? nc_scale_value(value) : value;
}

void line_or_arc(const nc_block& block) {
    const int32_t mode = nc_motion_mode();
    const bool line = is_line_mode(mode);
    if (line) {
        if (!block.has(kWordX) && !block.has(kWordY) && !block.has(kWordZ) && !block.has(kWordA)) {
            return;
        }
        // A line with arc words is refused before any of its axes reaches a record.
        if (block.has(kWordI) || block.has(kWordJ) || block.has(kWordK) || block.has(kWordR)) {
            error_set(kNcErrorNotAccepted);
            return;
        }
    }
    const float x = axis_target(block, kWordX, block.x, kAxisX, nc_scale_point_x);
    const float y = axis_target(block, kWordY, block.y, kAxisY, nc_scale_point_y);
    const float z = axis_target(block, kWordZ, block.z, kAxisZ, nc_scale_point_z);
    float a = incremental_mode() ? 0.0f : nc.position[kAxisA];
    if (block.has(kWordA)) {
        record_force_axis(kRecordAxisA);
        a = block.a;  // degrees are never scaled
    }
    if (line) {
        nc_move_to4(x, y, z, a);
        return;
    }
    // An arc ignores A; R exactly 0 means the centre form.
    const float r = arc_word(block, kWordR, block.r);
    if (r == 0.0f) {
        nc_arc_centre_form(x, y, z, arc_word(block, kWordI, block.i),
                           arc_word(block, kWordJ, block.j), arc_word(block, kWordK, block.k),
                           mode);
    } else {
        nc_arc_radius_form(x, y, z, r, mode);
    }
}

// A rapid runs in travel mode with the Z travel speed in place of the feed; a feed move as it
// is.
template <typename PenMove>
void move_at(uint8_t feed, PenMove pen_move_fn) {
    if (feed != kFeedRapid) {
        pen_move_fn();
        return;
    }
    move_mode_override_set(kModeTravel);
    // move_3d in the move layer takes its speed from the Z feed speed, so a rapid borrows that
    // setting. With a feed of 300 and a travel speed of 1500 the move runs at 1500 and the feed is
    // 300 again afterwards; without the restore the next cut would run at the rapid speed.
    const int32_t feed_speed = move_speed_z();
    move_speed_set_z(move_speed_z_travel());
    pen_move_fn();
    move_mode_override_set(kNoModeOverride);
    move_speed_set_z(feed_speed);
}

}  // namespace

void nc_feed_flag_set(uint8_t flag) {
    nc.feed = flag;
}

uint8_t nc_feed_flag() {
    return nc.feed;
}

void nc_incremental_set(uint8_t flag) {
    nc.incremental = flag;
}

uint8_t nc_incremental() {
    return nc.incremental;
}

void nc_comp_radius_set(float radius) {
    nc.comp_radius = radius;
}

float nc_comp_radius() {
    return nc.comp_radius;
}

void nc_offset_type_set(int32_t type) {
    nc.offset_type = type;
}

int32_t nc_offset_type() {
    return nc.offset_type;
}

void nc_offset_type_notify(int32_t, int32_t value) {
    nc_offset_type_set(value);
}

float nc_position(int axis) {
    return nc.position[axis];
}

void nc_position_set(int axis, float value) {
    nc.position[axis] = value;
}

int32_t nc_comp_idle() {
    return nc.comp_idle;
}

void nc_comp_idle_set(int32_t idle) {
    nc.comp_idle = idle;
}

int32_t nc_comp_mode() {
    return motion_modal.comp_mode;
}

bool nc_comp_active() {
    return motion_modal.comp_mode != kCompOff;
}

int32_t nc_return_level() {
    return motion_modal.return_level;
}

void nc_set_motion_mode(int32_t mode) {
    nc_motion_mode_set(mode);
    nc_cycle_cancel();
}

void nc_cycle_cancel() {
    nc_cycle_code_set(kNoCannedCycle);
    nc_cycle_reset();
}

void nc_comp_mode_off() {
    motion_modal.comp_mode = kCompOff;
}

void nc_return_level_reset() {
    motion_modal.return_level = kReturnInitial;
}

void nc_units_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupUnits);
    if (code == 20 || code == 21) {
        nc_units_set(code == 21 ? 1 : 0);
    }
}

void nc_comp_mode_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupCompensation);
    if (code == 0) {
        return;
    }
    // The motion word is applied first because the checks below use the mode it sets: with an arc
    // mode active, a block with G01 and G41 passes the line test. The word keeps its effect even
    // when the compensation word is then refused.
    const uint8_t motion = block.code(kGroupMotion);
    if (motion != 0) {
        nc_set_motion_mode(motion);
    }
    if (code == 40) {
        if (!is_line_mode(nc_motion_mode())) {
            error_set(kNcErrorNotAccepted);
            return;
        }
        // Only the mode changes here. If an offset path is still open, comp_idle stays 0 and the
        // next nc_move_to or nc_move_to4 ends it through comp_finish.
        motion_modal.comp_mode = kCompOff;
        return;
    }
    // Changing sides needs a G40 in between: G42 while G41 is active is refused.
    if (nc_comp_active() || nc_plane() != kPlaneXY || !is_line_mode(nc_motion_mode())) {
        error_set(kNcErrorNotAccepted);
        return;
    }
    // A radius of 0 leaves compensation off without complaint.
    if (nc.comp_radius != 0.0f) {
        motion_modal.comp_mode = code;
    }
}

void nc_return_level_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupReturnLevel);
    if (code != 0) {
        motion_modal.return_level = code;
    }
}

void nc_cycle_mode_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupCannedCycle);
    if (code == kNoCannedCycle) {
        nc_cycle_cancel();
    } else if (code != 0) {
        nc_cycle_code_set(code);
        nc_cycle_begin();
    }
    // A motion word ends a canned cycle.
    if (block.code(kGroupMotion) != 0) {
        nc_cycle_cancel();
    }
    if (nc_cycle_active()) {
        // nc_motion sets this flag too, but in a later step, so it is brought up to date here
        // before the cycle takes the block's words.
        nc_incremental_set(incremental_mode() ? kIncremental : kAbsolute);
        nc_cycle_take(block);
    }
}

void nc_motion(nc_block& block) {
    const uint8_t motion = block.code(kGroupMotion);
    if (motion != 0) {
        nc_set_motion_mode(motion);
        record_workoffset('G', motion == kMotionG00 ? 0 : 1);
    }
    // Both flags are set even when the block has no motion word or is refused. line_or_arc relies
    // on the incremental flag agreeing with the distance mode that axis_target reads.
    nc_feed_flag_set(nc_motion_mode() == kMotionG00 ? kFeedRapid : kFeedCut);
    nc_incremental_set(incremental_mode() ? kIncremental : kAbsolute);
    if (nc_block_refused(block)) {
        return;
    }
    if (nc_comp_active()) {
        comp_queue_collect();
        return;
    }
    line_or_arc(block);
}

void nc_g53_move(nc_block& block) {
    if (nc_comp_active()) {
        return;
    }
    struct G53Axis {
        NcWord word;
        float nc_block::*value;
    };
    static constexpr G53Axis kAxes[kAxisCount] = {{kWordX, &nc_block::x},
                                                  {kWordY, &nc_block::y},
                                                  {kWordZ, &nc_block::z},
                                                  {kWordA, &nc_block::a}};
    // A block with X and Z gives the mask 1 | 4 = 5; Y and A then carry the current NC position
    // with their bits clear. The words are used as they stand, neither scaled nor added as
    // increments, and the NC position is not changed here.
    std::array<int32_t, kAxisCount> target{};
    uint32_t mask = 0;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const G53Axis& g53 = kAxes[axis];
        float value = nc.position[axis];
        if (block.has(g53.word)) {
            value = block.*g53.value;
            mask |= 1u << axis;
            block.present[g53.word] = 0;
        }
        target[axis] = truncate_i32(value);
    }
    record_reference_move(kG53Code, 0, static_cast<int32_t>(mask), target[kAxisX], target[kAxisY],
                          target[kAxisZ], target[kAxisA]);
}

void nc_move_to(float x, float y, float z) {
    x = from_current(kAxisX, x);
    y = from_current(kAxisY, y);
    z = from_current(kAxisZ, z);
    // Read before the move, so that a change of comp_idle during it cannot alter the choice. While
    // compensation is on with a path open, the point goes to the machine but the NC position stays
    // as it was.
    const bool update = !nc_comp_active() || nc.comp_idle == 1;
    if (!nc_comp_active() && nc.comp_idle == 0) {
        comp_finish(x, y, z);  // a cancel still pending: the offset path ends at the point
    } else {
        machine_move3(x, y, z, nc.feed);
    }
    if (update) {
        nc.position[kAxisX] = x;
        nc.position[kAxisY] = y;
        nc.position[kAxisZ] = z;
    }
}

void nc_move_to4(float x, float y, float z, float a) {
    x = from_current(kAxisX, x);
    y = from_current(kAxisY, y);
    z = from_current(kAxisZ, z);
    a = from_current(kAxisA, a);
    // A pending cancel ends at the point, as it does for the three-axis move; what is left of
    // the four-axis move is A, so it follows only when A moves. Nothing without an axis goes
    // to the machine for a point the tool already stands on.
    const bool finished = !nc_comp_active() && nc.comp_idle == 0;
    if (finished) {
        comp_finish(x, y, z);
    }
    if (!finished || a != nc.position[kAxisA]) {
        machine_move4(x, y, z, a, nc.feed);
    }
    if (nc.comp_idle == 1) {
        nc.position = {x, y, z, a};
    }
}

void machine_move3(float x, float y, float z, uint8_t feed) {
    move_at(feed, [=] { pen_move3(x, y, z); });
}

void machine_move4(float x, float y, float z, float a, uint8_t feed) {
    move_at(feed, [=] { pen_move4(x, y, z, a); });
}

}  // namespace tolvex

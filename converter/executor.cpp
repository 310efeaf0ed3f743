/*
 * Carries out one parsed NC block as a fixed sequence of steps: the radius, spindle, feed and M
 * words, then the modal groups, one-shot codes and motion, then the program stop and any drilling.
 * The distance mode, plane and scaling switch live in one static state that the small getters give
 * to other code. Errors are tracked by comparing the error count with its value at the start of
 * the block, so a later step can tell that an earlier one failed. Codes that would shift the frame
 * are refused while compensation is on.
 */
#include "executor.h"

#include "comp_queue.h"
#include "compensation.h"
#include "cycles.h"
#include "error_codes.h"
#include "frame.h"
#include "gcode_tables.h"
#include "m_actions.h"
#include "motion.h"
#include "move_layer.h"
#include "numeric.h"
#include "offsets.h"
#include "records.h"
#include "scaling.h"
#include "spindle_feed.h"
#include "tool_offsets.h"

namespace tolvex {
namespace {

constexpr int32_t kScalingOff = 50;
constexpr int32_t kScalingOn = 51;
constexpr float kDefaultScaleFactor = 1.0f;

constexpr int32_t kDwellMax = 300000;
// 65535 in a dwell record is the pause, so no record may carry more than this.
constexpr int32_t kDwellRecordMax = 65534;

constexpr int32_t kReferenceMoveCode = 28;
constexpr int32_t kWorkOffsetBase = 53;  // G54 is set 1

// The reference values outlive their block: G28 sends all three, and an axis it does not name goes
// out with its former value and its mask bit clear.
struct ExecutorState {
    int32_t distance_mode = kDistanceAbsolute;
    int32_t plane = kPlaneXY;
    int32_t scaling_mode = kScalingOff;
    float reference_x = 0.0f;
    float reference_y = 0.0f;
    float reference_z = 0.0f;
    uint32_t errors_before_block = 0;  // errors_recorded() as the block cycle began
};
constinit ExecutorState executor;

// Codes that change the frame or the path are refused while compensation is on.
bool refused_under_compensation() {
    if (nc_comp_active()) {
        error_set(kNcErrorNotAccepted);
        return true;
    }
    return false;
}

void nc_distance_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupDistance);
    if (code != 0) {
        executor.distance_mode = code;
        record_workoffset('G', code);
    }
}

void nc_plane_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupPlane);
    if (code == 0) {
        return;
    }
    // While compensation is on the plane is not changed: the XY code passes without effect, and
    // another plane is an error.
    if (!nc_comp_active()) {
        executor.plane = code;
    } else if (code != kPlaneXY) {
        error_set(kNcErrorNotAccepted);
    }
}

void g04_dwell(const nc_block& block) {
    int32_t value = 0;
    // X wins over P. With neither, the value stays 0 and a dwell record of 0 is still written.
    if (block.has(kWordDwellX)) {
        value = truncate_i32(block.dwell_x);
    } else if (block.has(kWordP)) {
        value = block.p;
    }
    nc_dwell(value);
}

void g10_data_setting(const nc_block& block) {
    if (refused_under_compensation()) {
        return;
    }
    // L2 has to carry P and an axis word and does not fall through to the tool table form below;
    // without L2, P and R set a D table entry.
    if (block.has(kWordL) && block.l == 2) {
        const bool axis = block.has(kWordAltX) || block.has(kWordAltY) || block.has(kWordAltZ) ||
                          block.has(kWordAltA);
        if (!block.has(kWordP) || !axis) {
            error_set(kNcErrorIncomplete);
            return;
        }
        nc_g10_work_offset(block);
        return;
    }
    if (block.has(kWordP) && block.has(kWordG10R)) {
        nc_d_table_set(block.p, block.g10_r);
        return;
    }
    error_set(kNcErrorIncomplete);
}

void g28_reference(const nc_block& block) {
    if (refused_under_compensation()) {
        return;
    }
    struct ReferenceAxis {
        NcWord word;
        float nc_block::*value;
        float ExecutorState::*reference;
        float (*scale_point)(float);
    };
    // Indexed by axis number, so the rows have to stay in the order X, Y, Z. The same number picks
    // the mask bit: X and Z together give 5.
    static constexpr ReferenceAxis kAxes[] = {
        {kWordAltX, &nc_block::alt_x, &ExecutorState::reference_x, nc_scale_point_x},
        {kWordAltY, &nc_block::alt_y, &ExecutorState::reference_y, nc_scale_point_y},
        {kWordAltZ, &nc_block::alt_z, &ExecutorState::reference_z, nc_scale_point_z},
    };
    uint32_t mask = 0;
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
        const ReferenceAxis& r = kAxes[axis];
        if (!block.has(r.word)) {
            continue;
        }
        const float word = block.*r.value;
        float& reference = executor.*r.reference;
        if (executor.distance_mode == kDistanceIncremental) {
            reference = nc_position(axis) + word;
        } else {
            reference = nc_scaling_on() ? r.scale_point(word) : word;
        }
        mask |= 1u << axis;
    }
    // The machine finds its reference point by itself: the record carries no text.
    record_reference_move(kReferenceMoveCode, 0, static_cast<int32_t>(mask),
                          truncate_i32(executor.reference_x), truncate_i32(executor.reference_y),
                          truncate_i32(executor.reference_z), truncate_i32(nc_position(kAxisA)));
    nc_feed_flag_set(nc_motion_mode() == kMotionG00 ? kFeedRapid : kFeedCut);
}

void g39_corner(const nc_block& block) {
    const bool direction = block.has(kWordAltX) || block.has(kWordAltY) || block.has(kWordG39I) ||
                           block.has(kWordG39J);
    if (!nc_comp_active() || !direction) {
        error_set(kNcErrorNotAccepted);
        return;
    }
    comp_queue_collect();
    // Tested after the collect, so that an error recorded there also keeps the corner from being
    // made.
    if (!nc_block_refused(block)) {
        comp_g39_corner();
    }
}

void g92_coordinates(const nc_block& block) {
    if (!refused_under_compensation()) {
        nc_g92(block);
    }
}

void nc_exec_nonmodal(nc_block& block) {
    switch (block.code(kGroupNonModal)) {
        case 4:
            g04_dwell(block);
            break;
        case 10:
            g10_data_setting(block);
            break;
        case 28:
            g28_reference(block);
            break;
        case 39:
            g39_corner(block);
            break;
        case 53:
            nc_g53_move(block);
            break;
        case 92:
            g92_coordinates(block);
            break;
        default:
            break;
    }
}

void nc_scaling_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupScaling);
    // The code is tested first: the refusal records an error, which would otherwise hit each block
    // run under compensation, even one without a scaling code. The work offset step relies on the
    // same order.
    if (code == 0 || refused_under_compensation()) {
        return;
    }
    const float factor = block.has(kWordRealP) ? block.real_p : kDefaultScaleFactor;
    if (!(factor > 0.0f)) {
        error_set(kNcErrorRange);  // a factor of 0 or below would collapse the path
        return;
    }
    // A block without a factor gets 1, so a plain G50 ends here, and so does G51 with a factor of
    // 1. The stored centre is left alone.
    if (factor == kDefaultScaleFactor) {
        executor.scaling_mode = kScalingOff;
        return;
    }
    nc_scale_set(block.has(kWordAltX) ? block.alt_x : nc_position(kAxisX),
                 block.has(kWordAltY) ? block.alt_y : nc_position(kAxisY),
                 block.has(kWordAltZ) ? block.alt_z : nc_position(kAxisZ), factor);
    executor.scaling_mode = code;
}

void nc_workoffset_step(const nc_block& block) {
    const uint8_t code = block.code(kGroupWorkOffset);
    if (code == 0 || refused_under_compensation()) {
        return;
    }
    nc_select_work_offset(code - kWorkOffsetBase);
    // Follows the selection, so that the position is brought into line with the newly chosen set,
    // not the former one.
    nc_sync_position();
    record_workoffset('G', code);  // "!CO54;" ... "!CO59;"
}

}  // namespace

void nc_block_cycle(nc_block& block) {
    // Has to come before the other steps: an error recorded ahead of this line would not count
    // against the block in nc_block_refused.
    executor.errors_before_block = errors_recorded();
    nc_radius_select(block);
    nc_spindle_word(block);
    nc_feed_word(block);
    nc_m_actions(block);
    nc_exec_block(block);
    nc_program_stop(block);
    nc_cycle_exec(block);
}

void nc_exec_block(nc_block& block) {
    // The distance mode goes first because later steps read it: in a block with G91 and G28 the
    // axis words already count as distances. One-shot codes run before the scaling and work offset
    // steps, so a G28 beside a G51 still uses the scaling of the blocks before.
    nc_distance_step(block);
    nc_plane_step(block);
    nc_units_step(block);
    nc_exec_nonmodal(block);
    nc_scaling_step(block);
    nc_workoffset_step(block);
    nc_length_offset_step(block);
    nc_comp_mode_step(block);
    nc_return_level_step(block);
    nc_cycle_mode_step(block);
    if (!nc_cycle_active()) {
        nc_motion(block);  // an active cycle makes its own moves
    }
}

bool nc_block_refused(const nc_block& block) {
    // Holds only for the block now in the cycle, since the count it compares with is replaced when
    // the next block starts.
    return block.refused || errors_recorded() != executor.errors_before_block;
}

void nc_dwell(int32_t value) {
    if (value < 0) {
        error_set(kNcErrorRange);
        return;
    }
    int32_t rest = value < kDwellMax ? value : kDwellMax;
    // A dwell of 200000 becomes three records of 65534 and one of 3398. The test stands at the end
    // so that a dwell of 0 still writes one record; values above 300000 have been cut to that.
    do {
        const int32_t part = rest < kDwellRecordMax ? rest : kDwellRecordMax;
        record_dwell(part);
        rest -= part;
    } while (rest > 0);
}

int32_t nc_distance_mode() {
    return executor.distance_mode;
}

int32_t nc_plane() {
    return executor.plane;
}

bool nc_scaling_on() {
    // The state holds the G code itself, so a stored 50 reads as off even if a scale was set with
    // it.
    return executor.scaling_mode == kScalingOn;
}

void nc_plane_scaling_reset() {
    executor.scaling_mode = kScalingOff;
    executor.plane = kPlaneXY;
}

void nc_distance_reset() {
    executor.distance_mode = kDistanceAbsolute;
    record_workoffset('G', kDistanceAbsolute);
}

}  // namespace tolvex

/*
 * Holds NC blocks between reading and running in a ring of record pointers. nc_convert reads into
 * position count; once count reaches the threshold, block_cycle gives position 1 to the runner,
 * and nc_block_advance clears that record and rotates the pointers by one. The records themselves
 * stay put and are reused for later blocks. The pointers are null until nc_queue_init links them,
 * so it must run before a block is read or asked for.
 */
#include "pipeline.h"

#include <array>

#include "blocks.h"
#include "compensation.h"
#include "executor.h"
#include "frame.h"
#include "gcode_tables.h"
#include "m_actions.h"
#include "motion.h"
#include "move_layer.h"
#include "offsets.h"
#include "params.h"
#include "spindle_feed.h"
#include "tool_offsets.h"

namespace tolvex {
namespace {

constexpr int32_t kQueueRecords = 16;

struct PipelineState {
    std::array<nc_block, kQueueRecords> records{};
    // p[1] is the current block, p[count] the one being read, p[0] the record retired last.
    std::array<nc_block*, kQueueRecords + 1> queue{};
    int32_t count = 0;
    int32_t threshold = kQueueThresholdPlain;
    NcBlockRunner runner = nullptr;
};
constinit PipelineState pipeline;

void block_cycle() {
    if (pipeline.runner != nullptr) {
        pipeline.runner(*pipeline.queue[1]);
    }
    nc_block_advance();
}

void clear_codes(nc_block& block) {
    block.modal = {};
    block.m_flags = {};
    block.refused = false;
}

}  // namespace

NcBlockRunner nc_set_block_runner(NcBlockRunner runner) {
    const NcBlockRunner previous = pipeline.runner;
    pipeline.runner = runner;
    return previous;
}

void nc_convert() {
    if (!nc_queue_ready()) {
        nc_queue_begin_block();
        nc_block& block = *pipeline.queue[pipeline.count];
        // A rise in the error count during the read marks the block as refused, so the runner can
        // tell it from a good one.
        const uint32_t errors = errors_recorded();
        nc_read_block(block);
        block.refused = errors_recorded() != errors;
    }
    if (nc_queue_ready()) {
        block_cycle();
    }
    // Taking the flag also clears it. If a G40 is the 16th block held, its read drops the
    // threshold to 1: block_cycle above runs one block and the drain runs the other 15 in this
    // same call.
    if (nc_take_drain_flag()) {
        nc_drain();
    }
}

bool nc_queue_ready() {
    return pipeline.count >= pipeline.threshold;
}

void nc_queue_begin_block() {
    if (pipeline.count < kQueueRecords) {
        ++pipeline.count;
    }
}

void nc_block_advance() {
    nc_block& current = *pipeline.queue[1];
    current.present = {};
    clear_codes(current);
    // Chosen after the runner has returned, so a canned cycle that the block started or ended
    // already decides how the next block's letters are read.
    nc_letter_set_select(nc_cycle_active() ? kLetterSetCycle : 0);
    if (pipeline.count < pipeline.threshold) {
        return;
    }
    nc_block* const retired = pipeline.queue[1];
    for (int32_t i = 0; i < kQueueRecords; ++i) {
        pipeline.queue[i] = pipeline.queue[i + 1];
    }
    // The retired record goes to the far end for reuse and is also left in queue[0], so both slots
    // point to the same record.
    pipeline.queue[kQueueRecords] = retired;
    --pipeline.count;
}

void nc_drain() {
    while (nc_queue_ready()) {
        block_cycle();
    }
}

void nc_end_of_input() {
    // With 5 blocks held at threshold 16 the queue would not be ready; a threshold of 1 lets all 5
    // run.
    const int32_t threshold = pipeline.threshold;
    pipeline.threshold = kQueueThresholdPlain;
    nc_drain();
    pipeline.threshold = threshold;
}

// Keep this from 1 to 16. At 0 an empty queue would count as ready, and above 16 it would never be
// ready, because count stops at 16.
void nc_queue_set_threshold(int32_t threshold) {
    pipeline.threshold = threshold;
}

int32_t nc_queue_count() {
    return pipeline.count;
}

nc_block& nc_queued_block(int32_t position) {
    const int32_t held = position < 0 ? 0 : position > kQueueRecords ? kQueueRecords : position;
    return *pipeline.queue[held];
}

nc_block& nc_current_block() {
    return *pipeline.queue[1];
}

void nc_queue_init() {
    for (int32_t i = 0; i < kQueueRecords; ++i) {
        pipeline.queue[i + 1] = &pipeline.records[i];
    }
    pipeline.queue[0] = pipeline.queue[kQueueRecords];
    pipeline.threshold = kQueueThresholdPlain;
    // Pretending the queue is full makes 16 advances, which bring each record to position 1 once
    // to be cleared and leave the pointers in their starting order.
    pipeline.count = kQueueRecords;
    while (pipeline.count > 0) {
        nc_block_advance();
    }
}

void nc_aux_reset() {
    nc_reader_numbers_reset();
}

void nc_reset_state() {
    nc_queue_init();
    nc_comp_mode_off();
    comp_reset();  // a job stopped mid-path leaves no offset path behind
    nc_plane_scaling_reset();
    nc_set_motion_mode(kMotionG00);  // and no canned cycle
    nc_select_work_offset(1);        // G54
    const int32_t tool = param_get(PARAM_START_TOOL);
    nc_current_tool_set(tool >= 0 && tool <= kMaxToolNumber ? tool : 0);
    nc_last_tool_set(nc_current_tool());
    nc_spindle_flag_reset();
    nc_offsets_reset();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        nc_position_set(axis, 0.0f);  // re-derived from the machine position by the position reset
    }
    nc_d_table_reset();
    nc_distance_reset();
    nc_return_level_reset();
    clear_codes(nc_current_block());
    // Overrides the choice nc_queue_init made above, when a canned cycle could still have been
    // active.
    nc_letter_set_select(0);
    nc_units_set(1);
    nc_length_offset_reset();
    nc_take_drain_flag();  // the drain flag := 0
}

void nc_pending_moves_reset() {
    nc_emit_force(0);
}

void nc_apply_params() {
    feed_setup(static_cast<float>(param_get(PARAM_INITIAL_FEED)), param_get(PARAM_XY_SPEED_LIMIT),
               param_get(PARAM_FEED_OVERRIDE));
    nc_feed();
    rapid_setup(param_get(PARAM_XY_SPEED_LIMIT), param_get(PARAM_RAPID_OVERRIDE));
    nc_rapid();
    nc_decimal_point_mode_set(param_get(PARAM_DECIMAL_POINT_MODE));
    origin_for_system();
    nc_units_set(1);
    nc_offset_type_set(param_get(PARAM_DIAMETER_OFFSET_TYPE));
    nc_decimal_point_bits_update();
    spindle_permission_set(1);
    // After a reset the queue is empty, so this clears the current record and selects the letter
    // set again without moving the queue.
    nc_block_advance();
}

}  // namespace tolvex

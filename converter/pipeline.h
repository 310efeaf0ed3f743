// The NC reader of the convert call: each call reads one block into a queue of block records
// and runs the oldest queued block once the queue is full. The queue holds one block, or
// sixteen while tool-radius compensation looks ahead (threshold 16 from G41/G42 to G40).
//
// Running a block is the executor's work: it installs one runner, which receives the block at
// the head of the queue; after the runner returns, the pipeline retires that block (its
// presence flags, modal codes and M flags are cleared) and moves the queue on. While a runner
// runs, the blocks read after its block are nc_queued_block(2) ... nc_queued_block(count).
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// Queue thresholds: one block, or sixteen while compensation looks ahead.
inline constexpr int32_t kQueueThresholdPlain = 1;
inline constexpr int32_t kQueueThresholdCompensation = 16;

using NcBlockRunner = void (*)(nc_block& block);
// Installs the runner (nullptr: blocks are retired without running) and returns the previous.
NcBlockRunner nc_set_block_runner(NcBlockRunner runner);

// One convert call: read a block unless the queue is full, run the oldest when it is, and
// drain the queue after a G40.
void nc_convert();

// The queue count has reached the threshold (STATUS_QUEUE_FULL).
bool nc_queue_ready();
// The start of every block read: count + 1.
void nc_queue_begin_block();
// Retires the current block; moves the queue on when it is full.
void nc_block_advance();
// Runs queued blocks while the queue is ready.
void nc_drain();
// The input has ended: every held block runs, as at a program end; the threshold then stays
// what the last G40, G41 or G42 read made it.
void nc_end_of_input();
void nc_queue_set_threshold(int32_t threshold);
// Blocks read and not yet retired, the one being read included.
int32_t nc_queue_count();
// Position 1 is the current block (the next to run, or running); count is the last read.
nc_block& nc_queued_block(int32_t position);
nc_block& nc_current_block();

// Steps of the full reset, in the order the frame calls them.
void nc_aux_reset();            // program and sequence numbers
void nc_reset_state();          // the queue and the NC modal state
void nc_pending_moves_reset();  // the move sequencing's pending speed flags
void nc_apply_params();         // feeds, decimal point mode, origin; the last step
// Empties the queue: every record cleared, threshold 1.
void nc_queue_init();

}  // namespace tolvex

// The NC block executor: the block cycle that the pipeline runs on the block at the head of
// its queue, and the executor's walk over the block's modal groups in their fixed order.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

inline constexpr int32_t kDistanceAbsolute = 90;
inline constexpr int32_t kDistanceIncremental = 91;
inline constexpr int32_t kPlaneXY = 17;
inline constexpr int32_t kPlaneZX = 18;
inline constexpr int32_t kPlaneYZ = 19;

// Radius, S, F, M actions, the executor, program stop, canned cycle: one block's steps.
void nc_block_cycle(nc_block& block);
void nc_exec_block(nc_block& block);
// True once the block that runs has recorded an error, while it was read or by one of its steps
// so far: such a block moves nothing (no axis move, no tool change). The job stops at the
// error, and the tool stays where the blocks before put it.
bool nc_block_refused(const nc_block& block);

// A dwell in milliseconds, at most 300000; a negative one is kNcErrorRange and sends nothing.
void nc_dwell(int32_t value);

int32_t nc_distance_mode();
int32_t nc_plane();
// G51 in force.
bool nc_scaling_on();

// The full reset's steps: plane 17 and scaling off; distance mode 90 (with its code record).
void nc_plane_scaling_reset();
void nc_distance_reset();

}  // namespace tolvex

// Canned drilling cycles G73, G81-G83, G85, G86, G89: one hole per block (or K holes) from the
// initial level, the R level and the Z level, in NC coordinates.
#pragma once

#include "nc_block.h"

namespace tolvex {

// A cancel: the levels back to the initial level, Q 1 mm, no dwell, not started.
void nc_cycle_reset();
// A cycle code other than 80: the levels start from the current Z (unless a G99 cycle left
// them standing).
void nc_cycle_begin();
// Every block while a cycle is active: the block's levels and values, and the move to the
// hole. A peck depth Q below one unit is kNcErrorIncomplete. A refused block (that one, or one
// refused before this step) takes nothing and drills nothing.
void nc_cycle_take(const nc_block& block);
// The block cycle's step: drills K times.
void nc_cycle_exec(const nc_block& block);

}  // namespace tolvex

// The M-code actions of an NC block: spindle on and off, program end, subprogram words, the
// tool change and the auxiliary codes, and the program stop after the executor.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// Full reset: the last tool := the start tool (parameter 4013, 0-8).
void nc_last_tool_set(int32_t tool);
// Full reset: the NC spindle flag says whether the spindle runs (parameter 1006 not 0), not
// what an earlier job left.
void nc_spindle_flag_reset();

// Only the first action the block holds runs, in the order M03, M05, M02, M30, M98, M99, M06,
// M12-M17.
void nc_m_actions(const nc_block& block);
// M00, and M01 (the optional stop is always on): the pause.
void nc_program_stop(const nc_block& block);

// Spindle on as M03 does, and off as M05 does (also for the canned cycles).
void nc_spindle_start();
void nc_spindle_stop();
// 1 after M03, 0 after M05.
bool nc_spindle_flag();

}  // namespace tolvex

// G and M codes at read time: a code only records itself in the block (the executor acts on
// it later) and, for G codes, chooses the letter set of the words that follow. Also the NC
// modal state that reading consults: units, motion mode, canned cycle, compensation drain.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

inline constexpr int32_t kNoCannedCycle = 80;

// g and m are 0 to 99 (the words reject the rest). nc_g_code returns the G word's error code:
// kNcErrorNotAccepted for a cycle the converter cannot carry out (G74, G76, G84, G87, G88),
// which records nothing and leaves the letter set, so that its block is refused and moves
// nothing; 0 for every other code.
int32_t nc_g_code(nc_block& block, int32_t g);
void nc_m_code(nc_block& block, int32_t m);

// Units: 21 (millimetres) or 20 (inches); nc_units_set(1) makes it 21, anything else 20.
bool nc_units_is_mm();
void nc_units_set(int32_t mm);

// The modal motion mode, 1-4 for G00-G03 (as the motion group stores it).
int32_t nc_motion_mode();
void nc_motion_mode_set(int32_t mode);

// kNoCannedCycle, or the G number of the active canned cycle.
int32_t nc_cycle_code();
void nc_cycle_code_set(int32_t code);
bool nc_cycle_active();

// Set when G40 is read, cleared when G41 or G42 is read; taking it clears it.
bool nc_take_drain_flag();

}  // namespace tolvex

// The NC tool offsets: the tool-diameter (D) table with the radius selection of the
// compensation, and the tool-length offset of G43, G44 and G49, folded into the Z of the work
// offsets G54-G59.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// Full reset: D1-D16 := parameters 3048-3063 (D0 keeps its value).
void nc_d_table_reset();
// Full reset: length offset 0 and parameter 4016 := 0.
void nc_length_offset_reset();

// G10 P R: entry p (0-16) := r truncated, when r is 0 to 10000; otherwise nothing.
void nc_d_table_set(int32_t p, float r);
// Before every block while compensation is off: the radius from the D word, else from the
// current tool's D number (parameters 3058-3065). A D number outside the table selects
// nothing.
void nc_radius_select(const nc_block& block);
// The executor's length-offset step.
void nc_length_offset_step(const nc_block& block);
// The active tool-length offset, thousandths of a millimetre (negative under G44).
int32_t nc_length_offset();

}  // namespace tolvex

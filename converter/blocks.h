// The NC block reader: reads one block (one line) of tokens into a block record, skips what
// NC code may hold without meaning, honours block delete and gives each address letter to its
// word handler. A G code narrows the letters after it to its own letter set.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// Reads up to the block's CR or LF (or the end of the text). Errors are recorded; reading
// goes on after them.
void nc_read_block(nc_block& block);
// Runs the letter's word handler on the block being read: 0, or the internal error code.
int32_t nc_dispatch_word(int32_t letter);
void nc_error(int32_t code);
// "/": with parameter 3047 at 0 the rest of the block is dropped.
void nc_block_delete();
// The end of every block read: letter set kind 0.
void nc_block_end();

// Letter set kinds: 0 = the main table only, 1-12 as the G codes choose them.
inline constexpr int32_t kLetterSetCycle = 8;  // every block while a canned cycle is active
void nc_letter_set_select(int32_t kind);
int32_t nc_letter_set_kind();

// The tool number that T words write at once (0 to kMaxToolNumber).
inline constexpr int32_t kMaxToolNumber = 8;
int32_t nc_current_tool();
void nc_current_tool_set(int32_t tool);

// Program and sequence numbers := 0.
void nc_reader_numbers_reset();
// The decimal point mode (parameter 3045): stored by the notifier and the NC parameters step;
// the word handlers take their decimal point bits from it at nc_decimal_point_bits_update.
void nc_decimal_point_mode_set(int32_t mode);
void nc_decimal_point_mode_notify(int32_t slot, int32_t value);
void nc_decimal_point_bits_update();

}  // namespace tolvex

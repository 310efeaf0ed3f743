// Labels: text engraved with the stroke font. The label state (size, direction, slant,
// terminator, carriage-return point, symbol mode) and the two-letter label commands. Each
// command handler reads its values through the native readers and returns 0 or its error code.
#pragma once

#include "native_numbers.h"

namespace tolvex {

// The label part of the defaults ("DF", "IN"); also in force from the load on.
void label_defaults();
// Glyph scale and baseline direction from the size and direction state.
void label_update();
// The carriage-return point := the pen position unless it is valid; it is then valid.
void label_start();
// Pen moves invalidate the carriage-return point: the next label starts where the pen stands.
void label_cr_clear();
// One-letter labels size their default font at half the pitch, two-letter ones at 0.75.
void label_one_letter_set(bool one_letter);
// Draws the symbol of symbol mode centred on the pen position, when symbol mode is on.
void label_symbol_at_pen();

int label_cmd_lb(const NativeNumbers& read);
int label_cmd_dt(const NativeNumbers& read);
int label_cmd_cp(const NativeNumbers& read);
int label_cmd_di(const NativeNumbers& read);
int label_cmd_dr(const NativeNumbers& read);
int label_cmd_si(const NativeNumbers& read);
int label_cmd_sr(const NativeNumbers& read);
int label_cmd_sl(const NativeNumbers& read);
int label_cmd_sa(const NativeNumbers& read);
int label_cmd_ss(const NativeNumbers& read);
int label_cmd_cs(const NativeNumbers& read);
int label_cmd_ca(const NativeNumbers& read);
int label_cmd_sm(const NativeNumbers& read);
int label_cmd_uc(const NativeNumbers& read);

}  // namespace tolvex

// Labels: text engraved with the stroke font. The label state (size, direction, slant,
// terminator, carriage-return point, symbol mode) and the two-letter label commands. Each
// command handler reads its characters and values through the native reader and returns 0 or
// its error code; a value out of range (recorded by the reader) leaves the state as it was.
#pragma once

namespace tolvex {

// The label part of the defaults ("DF", "IN"); also in force from the load on.
void label_defaults();
// Glyph scale and baseline direction from the size and direction state.
void label_update();
// The carriage-return point := the pen position unless it is valid; it is then valid.
void label_start();
// Pen moves invalidate the carriage-return point: the next label starts where the pen stands.
void label_cr_clear();
// One-letter labels size their default font with f = 0.5, two-letter ones with f = 0.75 (the
// height is the pitch over f).
void label_one_letter_set(bool one_letter);
// Draws the symbol of symbol mode centred on the pen position, when symbol mode is on.
void label_symbol_at_pen();

int label_cmd_lb();
int label_cmd_dt();
int label_cmd_cp();
int label_cmd_di();
int label_cmd_dr();
int label_cmd_si();
int label_cmd_sr();
int label_cmd_sl();
int label_cmd_sa();
int label_cmd_ss();
int label_cmd_cs();
int label_cmd_ca();
int label_cmd_sm();
int label_cmd_uc();

}  // namespace tolvex

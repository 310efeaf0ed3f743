// Drawing one label character: its glyph's stroke codes as pen moves from the character
// position, or the action of a control code; marks and symbols without advancing.
#pragma once

#include <cstdint>

namespace tolvex {

void label_draw_char(int code);
void glyph_run(const uint8_t* glyph);
// Draws a glyph centred on the pen position and returns there.
void symbol_draw(const uint8_t* glyph);
// Pen up to the carriage-return point; the line starts there.
void label_cr();
// One line down (+1, LF) or up (-1, VT) for the carriage-return point and the character
// position.
void label_line(int down);

}  // namespace tolvex

// Line types: while one is on, every pen-down native move is cut into dashes and gaps by a
// pattern of elements (a length and a pen state each). Positive types run the pattern on from
// move to move; negative (adaptive) types stretch it so that a whole number of patterns fits
// each move or each whole arc; type 0 marks the end points with dots. Lengths in library units.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr int kPatternCount = 8;
// Set on the line-type on flag when an arc is drawn with a line type on; cleared once the
// adaptive pattern has been fitted to the whole arc.
inline constexpr uint8_t kLineTypeArcBit = 0x80;
inline constexpr uint8_t kLengthPercent = 0;  // of the scaling window's diagonal
inline constexpr uint8_t kLengthAbsolute = 1;

// The line-type on flag: a move runs through dashed_move while it is non-zero and the pen is
// not up.
uint8_t line_type_on();
void line_type_on_set(uint8_t flag);
// -8 to 8: the pattern number is the magnitude, negative is adaptive, 0 dots the end points.
void line_type_set(int8_t type);
void line_length_set(uint8_t mode, float length);

// The pattern begins again with its first element.
void pattern_restart();
// Working pattern n (1 to 8) := its default, then pattern_restart.
void pattern_reset(int n);
// Mode 0: length / 100 x the window diagonal; mode 1: 100 x length.
float pattern_length();
// The working pattern of the line type with every length x pattern_length.
void pattern_scale(float length);

// The pen-down native move from the pen position to (x, y) with the line type.
void dashed_move(float x, float y);

}  // namespace tolvex

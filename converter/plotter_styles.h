// The drawing styles of the plotter set: fill type, pen thickness and line type, with the
// values that "FT" and "LT" keep for their later calls without values.
#pragma once

#include <cstdint>

namespace tolvex {

int plotter_ft();  // [t [, d [, a]]] fill type
int plotter_pt();  // [w] pen thickness
int plotter_lt();  // [n [, l [, m]]] line type

// The defaults of "DF": solid fill spaced at 1/100 of the P1-P2 diagonal, the default pen
// thickness; line type off and not selected, pattern 1, length 1.5 % of the diagonal.
void fill_defaults();
void line_type_defaults();
// Every working pattern back to its default, also done when the library is loaded so that a
// line type chosen before the first "DF" has a pattern.
void patterns_reset();
// The pattern mode and length that "LT" restores ("B" sets them).
void line_remembered_set(uint8_t mode, float length);

}  // namespace tolvex

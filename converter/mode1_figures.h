// The figures of command mode 1: arcs about a given centre, the current position or the arc
// centre of "A", radial lines, hatched rectangles and axes with tick marks.
#pragma once

namespace tolvex {

int mode1_c();  // x, y, r, a1, a2 [, c] arc about (x, y)
int mode1_e();  // r, a1, a2 [, c] arc that starts at the current position
int mode1_g();  // r, a1, a2 [, c] arc about the arc centre
int mode1_k();  // p, r1, r2 radial line about the arc centre
int mode1_t();  // t, dx, dy, d, a hatched rectangle
int mode1_x();  // p, q, r axis with ticks

}  // namespace tolvex

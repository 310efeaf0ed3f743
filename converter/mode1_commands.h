// The one-letter commands of command mode 1. Coordinates and lengths are hundredths of a
// millimetre, multiplied by 10 into thousandths as they are read; angles are degrees,
// counter-clockwise from +X. Each handler returns 0 or its error code.
#pragma once

#include <cstdint>

namespace tolvex {

int mode1_h();  // home
int mode1_a();  // x, y arc centre
int mode1_b();  // [l] line-pattern length
int mode1_d();  // [x, y ...] absolute, pen down
int mode1_m();  // [x, y ...] absolute, pen up
int mode1_i();  // [x, y ...] relative, pen down
int mode1_r();  // [x, y ...] relative, pen up
int mode1_l();  // [n] line type
int mode1_q();  // [n] label direction
int mode1_s();  // [n] label size
int mode1_u();  // [n] code page of "P"

// What the commands keep between them: the arc centre of "A" (library units), whether "S" was
// ever given, and the code page of "P" (0 until "U").
struct Mode1State {
    float centre_x = 0.0f;
    float centre_y = 0.0f;
    bool size_set = false;
    int32_t code_page = 0;
};
const Mode1State& mode1_state();
// The full reset's step: a new job inherits no arc centre and no code page. Whether "S" was
// ever given outlives it.
void mode1_reset();

}  // namespace tolvex

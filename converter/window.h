// The plotting window of the native plotter commands: an XY rectangle and the Z and A ranges,
// always held inside the work-area limits (user coordinates, library units). State only: no
// move is cut at its edge.
#pragma once

#include <cstdint>

namespace tolvex {

// Corners in any order; each side held to the work-area limits.
void window_set(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void window_set_z(int32_t z1, int32_t z2);
void window_set_a(int32_t a1, int32_t a2);
void window_get(int32_t* x_min, int32_t* y_min, int32_t* x_max, int32_t* y_max);
void window_get_z(int32_t* z_min, int32_t* z_max);
void window_get_a(int32_t* a_min, int32_t* a_max);

}  // namespace tolvex

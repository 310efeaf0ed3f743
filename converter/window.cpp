/*
 * Holds the one plotting window of the process. The setters order and limit each range before
 * storing it, and the getters copy the stored values out. Limits are read only when a setter runs,
 * so after they change a stored range stays as it is until it is set again.
 */
#include "window.h"

#include <algorithm>

#include "move_layer.h"
#include "offsets.h"

namespace tolvex {
namespace {

struct WindowState {
    int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    int32_t z_min = 0, z_max = 0;
    int32_t a_min = 0, a_max = 0;
};
// Initialised at compile time, so it is ready before any constructor runs; all ranges are 0 until
// set.
constinit WindowState window;

// The ordered range held to the axis's limits; a range wholly outside them ends with its
// minimum above its maximum, which nothing checks.
void held_range(int axis, int32_t v1, int32_t v2, int32_t* low, int32_t* high) {
    *low = std::max(std::min(v1, v2), limit_low(axis));
    *high = std::min(std::max(v1, v2), limit_high(axis));
}

}  // namespace

// With X limits 0 to 300, corners 500 and -20 are stored as 0 and 300.
void window_set(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    held_range(kAxisX, x1, x2, &window.x_min, &window.x_max);
    held_range(kAxisY, y1, y2, &window.y_min, &window.y_max);
}

void window_set_z(int32_t z1, int32_t z2) {
    held_range(kAxisZ, z1, z2, &window.z_min, &window.z_max);
}

void window_set_a(int32_t a1, int32_t a2) {
    held_range(kAxisA, a1, a2, &window.a_min, &window.a_max);
}

void window_get(int32_t* x_min, int32_t* y_min, int32_t* x_max, int32_t* y_max) {
    *x_min = window.x_min;
    *y_min = window.y_min;
    *x_max = window.x_max;
    *y_max = window.y_max;
}

void window_get_z(int32_t* z_min, int32_t* z_max) {
    *z_min = window.z_min;
    *z_max = window.z_max;
}

void window_get_a(int32_t* a_min, int32_t* a_max) {
    *a_min = window.a_min;
    *a_max = window.a_max;
}

}  // namespace tolvex

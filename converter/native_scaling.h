// The user units of the native plotter commands: the scaling points P1 and P2 fix a rectangle
// in library units, and the scaling lays a user range onto it (anisotropic, isotropic or by
// factors). Maps user points and vectors to library units. Untouched by the full reset.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr uint8_t kScaleAnisotropic = 0;
inline constexpr uint8_t kScaleIsotropic = 1;
inline constexpr uint8_t kScaleFactors = 2;

// P1 and P2; a span of 0 becomes 1 and moves P2 up by one unit.
void ip_set(int32_t p1x, int32_t p1y, int32_t p2x, int32_t p2y);
void ip_get(int32_t* p1x, int32_t* p1y, int32_t* p2x, int32_t* p2y);
// The default scaling points, as "IN" sets them: P1 at 0, P2 at the upper X and Y limits.
void ip_set_defaults();
// The diagonal of the window between the default scaling points.
float ip_default_diagonal();
// Types 0 and 1: the user range a..b by c..d (type 1 places the spare room by the left and
// bottom fractions); type 2: minimum a, factor b, minimum c, factor d. False, with the scaling
// left as it was, when the factors would not be finite and non-zero.
bool scale_set(float a, float b, float c, float d, uint8_t type, float left, float bottom);
void scale_off();
bool scale_on();
// 1 when scaling is on and explicitly scaled.
int scale_active();
// A user point to library units while scaling is on; nothing while off.
void user_to_plotter(float* x, float* y);
// x := x * scale X, y := y * scale Y, always.
void scale_vector(float* x, float* y);
float scale_x();
float scale_y();
// The scaled window in library units; the line types take the pattern length from its
// diagonal.
float window_size_x();
float window_size_y();
float window_diagonal();

}  // namespace tolvex

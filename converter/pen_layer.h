// The pen layer: the logical tool position in user coordinates (floats), and 2-, 3- and
// 4-axis pen moves, absolute or relative, turned into integer targets that the origin carries
// into the move layer's machine frame.
#pragma once

#include <cstdint>

namespace tolvex {

// The pen value that the native moves hand over: 0x00 up, 0xFF down, 0x80 keep Z.
void pen_state_set(uint8_t pen);
// 0: targets are absolute; other: they are added to the pen position.
void pen_relative_set(uint8_t relative);
uint8_t pen_relative_get();

// A point of the pen's plane, in library units.
struct Point {
    float x;
    float y;
};

void pen_get_xy(float* x, float* y);
Point pen_point();  // the pen XY
float pen_get_z();
float pen_get_a();
// Set the position (and its integer copy) without moving.
void pen_set_xy(float x, float y);
void pen_set_z(float z);
void pen_set_a(float a);

// 2-axis move to an absolute user point with a pen state.
void pen_move(float x, float y, uint8_t pen);
// The native 2-axis move with the current pen value; relative targets are added and held to
// the 23-bit range. While a polygon is being recorded the point goes to the polygon buffer;
// while a line type is on and the pen is not up the move is dashed.
void pen_move_to(float x, float y);
// As pen_move_to, without the polygon and line-type branches.
void pen_move_to_plain(float x, float y);
// Appends the point to the polygon buffer with the pen value and takes it as the pen XY.
void pen_polygon_point(float x, float y);
// The current pen value again at the current pen XY, as pen_move_to would issue it.
void pen_reapply();
// 3- and 4-axis moves, relative targets added and held as above.
void pen_move3_to(float x, float y, float z);
void pen_move4_to(float x, float y, float z, float a);
// 3- and 4-axis moves to an absolute user point (the NC moves).
void pen_move3(float x, float y, float z);
void pen_move4(float x, float y, float z, float a);

}  // namespace tolvex

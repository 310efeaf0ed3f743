// The pen commands of the two-letter plotter set, shared with the one-letter pen commands: the
// pen-down bit, the point loop of "PU", "PD", "PA" and "PR", the tool select and the XY speed.
// Coordinates are hundredths of a millimetre, multiplied by 10 into thousandths as they are read.
#pragma once

#include "pen_layer.h"

namespace tolvex {

// One "x,y" point, read into library units. kPoint: *p holds it. kNone: no value, or a value
// out of range (recorded by the reader). kSingle: one value alone.
enum class PointRead { kPoint, kNone, kSingle };
PointRead read_point(Point* p);

// The native pen state up and the pen-down bit 0; down and 1.
void pen_up_state();
void pen_down_state();
// For "PA", "PR" and the arcs: the native pen state from the pen-down bit, except while a
// polygon is being recorded; then both bytes to the pen layer.
void pen_state_from_bit();
// While two values come: each point, mapped by the user scaling, as a full pen move. The
// result is kNativeErrorCount for a single value left at the end, else 0; *pairs counts the points
// drawn.
int pen_points(int* pairs);

int plotter_pu();
int plotter_pd();
int plotter_pa();
int plotter_pr();
int plotter_sp();  // [n] tool select
int plotter_vs();  // [v [, n]] XY speed

// The XY speed of parameter 1012, held to its limit and sent, as "VS" without a value does; a
// parameter of 0 or less is refused with the range error and the speed stays.
int xy_speed_default();

}  // namespace tolvex

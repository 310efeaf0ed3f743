// Native circles, arcs and wedges as chains of pen moves whose step angle follows the chord
// rule, with user scaling kept in mind: a circle in user units stays a circle of the user
// coordinate system when the axes are scaled differently. Also the tick marks. Library units.
#pragma once

namespace tolvex {

// (vx, vy) runs from the arc's centre to the pen position; sweep in degrees, positive
// counter-clockwise; chord is a step angle in degrees, or negative for the default. An arc
// whose steps cannot be counted (no finite sweep, radius or step) is kNativeErrorCommand and draws
// nothing.
void native_arc(float vx, float vy, float sweep, float chord);
// Crossing strokes at the pen position, pen down: along Y (up, then down) or X (right, left).
void native_tick_x(float up, float down);
void native_tick_y(float right, float left);

// True while the points of an arc are moved to; the line types read it.
bool native_arc_active();
// The length of the arc being drawn (negative clockwise), written while a line type is on.
float native_arc_length();

}  // namespace tolvex

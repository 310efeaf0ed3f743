// Circular interpolation: a G02/G03 arc in the centre form (I, J, K) or the radius form (R),
// in the plane G17, G18 or G19, broken into straight moves of about 0.35 mm chords and ended
// by one move to the exact end point; the axis normal to the plane moves evenly over the steps
// (helical interpolation). Floats in thousandths of a millimetre, angles in degrees.
#pragma once

#include <cstdint>

#include "offset_geometry.h"

namespace tolvex {

// Targets X, Y, Z (increments while the incremental flag is set); motion 3 = G02, 4 = G03.
// An arc whose geometry has no finite sweep or radius is kNcErrorIncomplete and moves straight to
// its end point.
void nc_arc_centre_form(float x, float y, float z, float i, float j, float k, int32_t motion);
void nc_arc_radius_form(float x, float y, float z, float r, int32_t motion);

// G17 only: an arc about the compensation's arc centre from the last emitted point to (x, y),
// the linear axis ending at z, then nc_move_to_recorded to the point.
void comp_arc_to(float x, float y, float z, int32_t motion);
// nc_move_to, then the point is the last emitted one.
void nc_move_to_recorded(float x, float y, float z);
// The last point the compensated path reached.
comp_point nc_last_emitted();
void nc_last_emitted_set(const comp_point& point);

// The nominal step for a radius: 5 degrees below 4 mm, else chords of about 350 units.
float arc_step_angle(float r);
// The step angle whose chord error is the tolerance, at most 45 degrees.
float chord_angle(float tolerance, float r);
// The step that divides the sweep into whole steps of at most the nominal one, but never
// below the chord angle; always positive.
float chord_step(float sweep, float nominal, float r);
// Angle of the vector (u, v), in [0, 360); NaN for the zero vector.
float vector_angle(float u, float v);
// Signed sweep from the start vector to the end vector: negative for G02, positive for G03;
// equal angles are a full circle.
float arc_sweep(float start_u, float start_v, float end_u, float end_v, int32_t motion);
// The centre at distance |r| from both points on the side that r and the motion choose (the
// short arc for r >= 0); on the chord when the points lie 2|r| apart or more.
void arc_centre_from_radius(float a0, float b0, float a1, float b1, float r, int32_t motion,
                            float* centre_a, float* centre_b);

}  // namespace tolvex

// Plane geometry of the tool-radius compensation: lines and arcs offset by the compensation
// radius to the left (G41) or right (G42) of their travel, their intersections, and the corner
// between the segment at the compensation queue's read pointer and the next one. X and Y of
// floats in thousandths of a millimetre; Z is carried along. Angles in degrees.
//
// The corner builders read the queue around the read pointer: offset 0 is the current
// segment, 1 the next one. Every corner result is 0 (no usable corner), 1 (an ordinary corner)
// or 2 (a corner that needs the extension points); a result whose points are not finite is 0.
#pragma once

#include <cstdint>

#include "comp_queue.h"

namespace tolvex {

struct comp_point {
    float x = 0, y = 0, z = 0;
};

// Direction of (dx, dy) in [0, 360).
float line_angle(float dx, float dy);
// One step of 360 into [0, 360); then into (-180, 180].
float angle_norm360(float a);
float angle_norm180(float a);
// Taken to the hundredth and truncated to whole degrees: 89.996 gives 90, -0.3 gives 0.
int32_t whole_degrees(float a);
// +90 for 41 (left), -90 for 42 (right), else 0.
float side_angle(int32_t code);

// |dx| < 5 and |dy| < 5: 1 and corner := q.
int coincident(const comp_point& p, const comp_point& q, comp_point* corner);
// 1 when c->d runs against a->b in x or in y; components below 2 count as 0.
int opposite(const comp_point& a, const comp_point& b, const comp_point& c, const comp_point& d);

// Both ends moved by the radius to the code's side; the extensions carry the offset ends back
// and on by the radius along the line.
void offset_line(int32_t code, comp_point* start, comp_point* end, comp_point* start_ext,
                 comp_point* end_ext);
// offset_line that also keeps the line angle; at start-up only the end moves, and a cancelling
// segment moves only its start.
void offset_line_ends(const comp_segment& segment, int32_t side_code, comp_point* start,
                      comp_point* end, comp_point* start_ext, comp_point* end_ext);
// The arc segment offset: its centre, offset ends, tangent extensions and tangents. False when
// an offset radius is exactly 0 (no arc is left to run on).
bool offset_arc(const comp_segment& segment, int32_t side_code, comp_point* start, comp_point* end,
                comp_point* centre, comp_point* start_ext, comp_point* end_ext);

int intersect_lines(const comp_point& p0, const comp_point& p1, const comp_point& q0,
                    const comp_point& q1, comp_point* corner);
int check_line_corner(const comp_point& p0, const comp_point& p1, const comp_point& q0,
                      const comp_point& q1, comp_point* corner);
int intersect_line_circle(const comp_point& line_start, const comp_point& line_end,
                          const comp_point& arc_start, const comp_point& arc_end,
                          const comp_point& centre, int32_t motion, comp_point* corner);
int intersect_circle_line(const comp_point& arc_start, const comp_point& arc_end,
                          const comp_point& line_start, const comp_point& line_end,
                          const comp_point& centre, int32_t motion, comp_point* corner);
int intersect_circles(const comp_point& a0, const comp_point& a1, const comp_point& b0,
                      const comp_point& b1, const comp_point& c0, const comp_point& c1,
                      int32_t second_motion, comp_point* corner);
// x lies on the arc from p to q about c (motion 3 = G02, 4 = G03), one degree of slack.
bool on_arc(const comp_point& x, const comp_point& c, const comp_point& p, const comp_point& q,
            int32_t motion);
int is_outside_turn(const comp_point& first_end, const comp_point& end_ext,
                    const comp_point& next_start_ext, const comp_point& next_start);

// The points a corner builder works on: the current segment's start and end (offset in
// place), the next segment's start and end (offset in place), and its outputs.
struct corner_points {
    comp_point start, end, next_start, next_end;
    comp_point corner, end_ext, next_ext, centre;
};
int corner_line_line(corner_points* p);
int corner_line_arc(corner_points* p);
int corner_arc_line(corner_points* p);
int corner_arc_arc(corner_points* p);

// Written by the offsets: the last offset line's direction and the last offset arc's tangents.
float comp_line_angle();
float comp_arc_start_tangent();
float comp_arc_end_tangent();

}  // namespace tolvex

// Tool-radius compensation G41/G42: the tool centre runs on the path offset by the
// compensation radius. Each compensated block offsets its segment and the next one, joins them
// at a corner of the kind the offset type (A or B) and the corner angle call for, and emits the
// moves up to that corner; the points that belong to the next segment stay pending until it
// runs. Also the start-up, the cancel and the G39 corner arc.
#pragma once

#include <cstdint>

#include "offset_geometry.h"

namespace tolvex {

// The segment at the compensation queue's read pointer: its moves.
void nc_comp_step();
// A cancel still pending when compensation is off: through the pending points to the point,
// then no path is in progress.
void comp_finish(float x, float y, float z);
// One move of the offset path, with the feed flag; the last emitted point follows it.
void comp_emit_point(const comp_point& point);
// G39, after the queue holds the G39 block: the corner arc.
void comp_g39_corner();

// The centre of the current compensated arc or G39 corner.
comp_point comp_arc_centre();

// The full reset: no offset path in progress and nothing pending.
void comp_reset();

}  // namespace tolvex

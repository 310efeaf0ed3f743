// Tool-radius compensation G41/G42: what the NC motion and the compensation queue call. The
// offset path itself (corners, start-up and cancel, the G39 corner arc) is not built yet:
// until it is, every compensated segment runs on the programmed path, the way a segment runs
// that starts no offset path.
#pragma once

namespace tolvex {

// The segment at the compensation queue's read pointer: its moves.
void nc_comp_step();
// A cancel still pending when compensation is off: through the pending points to the point,
// then no path is in progress.
void comp_finish(float x, float y, float z);
// G39, after the queue holds the G39 block: the corner arc.
void comp_g39_corner();

}  // namespace tolvex

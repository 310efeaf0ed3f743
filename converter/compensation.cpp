#include "compensation.h"

#include "arcs.h"
#include "comp_queue.h"
#include "motion.h"

namespace tolvex {

void nc_comp_step() {
    const comp_segment& s = comp_segment_at(0);
    nc_incremental_set(comp_segment_is_absolute(s) ? kAbsolute : kIncremental);
    if (!comp_segment_is_arc(s)) {
        nc_move_to(s.x, s.y, s.z);
    } else if (s.r == 0.0f) {
        nc_arc_centre_form(s.x, s.y, s.z, s.i, s.j, s.k, s.motion_mode);
    } else {
        nc_arc_radius_form(s.x, s.y, s.z, s.r, s.motion_mode);
    }
}

void comp_finish(float x, float y, float z) {
    machine_move3(x, y, z, nc_feed_flag());
    nc_comp_idle_set(1);
}

void comp_g39_corner() {}

}  // namespace tolvex

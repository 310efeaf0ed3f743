/*
 * Runs the tool along an offset path, one queued segment per call. nc_comp_step takes the
 * programmed position as the start, lets line_corner or arc_corner offset the segment together
 * with its neighbour into the shared comp state, and then line_emission or arc_emission sends the
 * moves as far as the joint. Points that lie beyond the joint wait in the pending list for the
 * next step, so steps must follow block order. The idle flag is 1 while no path is in progress,
 * and comp_finish sets it again. The stored position stays on the programmed path, while the last
 * emitted point follows the offset one.
 */
#include "compensation.h"

#include <array>
#include <cmath>

#include "arcs.h"
#include "comp_queue.h"
#include "error_codes.h"
#include "frame.h"
#include "motion.h"
#include "move_layer.h"
#include "nc_block.h"
#include "numeric.h"

namespace tolvex {
namespace {

constexpr uint8_t kCancelCode = 40;
constexpr uint8_t kLinkLineLine = 4;
constexpr uint8_t kLinkLineArc = 5;
constexpr uint8_t kLinkArcLine = 7;
constexpr uint8_t kLinkArcArc = 8;
constexpr int32_t kOffsetTypeB = 1;
// Outcome of forming a corner: 0 is no corner, 1 a single corner point, 2 a corner that also has
// the extension points end_ext and next_ext, so it can be joined or gone around.
constexpr int kResultNone = 0;
constexpr int kResultExtensions = 2;

struct CompensationState {
    comp_point start;       // the current segment's start, offset in place
    comp_point end;         // its end; at a corner the next segment's offset start
    comp_point offset_end;  // its offset end
    comp_point next_end;
    comp_point corner;
    comp_point end_ext;
    comp_point next_ext;
    int corner_result = kResultNone;
    comp_point arc_centre;
    // What one step leaves for the next. An emission that adds points has emptied the list before
    // and adds two at most, so four places are enough.
    std::array<comp_point, 4> pending{};
    int32_t pending_count = 0;
};
constinit CompensationState comp;

comp_point current_position() {
    return {nc_position(kAxisX), nc_position(kAxisY), nc_position(kAxisZ)};
}

comp_point absolute_end(const comp_segment& s, const comp_point& from) {
    if (comp_segment_is_absolute(s)) {
        return {s.x, s.y, s.z};
    }
    return {from.x + s.x, from.y + s.y, from.z + s.z};
}

void make_pending(const comp_point& p) {
    if (comp.pending_count < static_cast<int32_t>(comp.pending.size())) {
        comp.pending[comp.pending_count++] = p;
    }
}

// The point the previous emission left last is where this segment starts: not visited.
void pass_pending_but_last() {
    for (int32_t i = 0; i + 1 < comp.pending_count; ++i) {
        comp_emit_point(comp.pending[i]);
    }
    comp.pending_count = 0;
}

void pass_pending_all() {
    for (int32_t i = 0; i < comp.pending_count; ++i) {
        comp_emit_point(comp.pending[i]);
    }
    comp.pending_count = 0;
}

// Emits only the near extension point. The far one and the next segment's offset start stay
// pending, so the move across the corner is made when the next segment runs.
void go_around() {
    comp_emit_point(comp.end_ext);
    make_pending(comp.next_ext);
    make_pending(comp.end);
}

void join() {
    comp_emit_point(comp.corner);
    make_pending(comp.end);
}

// The turn from the current segment's end direction to the next segment's start direction.
float turn_degrees() {
    const float d0 =
        line_angle(comp.end_ext.x - comp.offset_end.x, comp.end_ext.y - comp.offset_end.y);
    const float d1 = line_angle(comp.end.x - comp.next_ext.x, comp.end.y - comp.next_ext.y);
    return d1 - d0;
}

// Counts the turn as positive away from the offset side; a negative radius swaps the sides. Unless
// the code is kCompRight, a turn of -120 degrees counts as 120 and is gone around, -90 counts as
// 90 and is joined, and +30 wraps from -30 to 330.
bool comp_corner_is_sharp() {
    float t = turn_degrees();
    if (nc_comp_radius() < 0.0f) {
        t = -t;
    }
    const int32_t whole = whole_degrees(t);
    int32_t v = comp_segment_at(0).comp_code == kCompRight ? whole : -whole;
    if (v < 0) {
        v += 360;
    }
    return v > 90;
}

// Only a line after a line can reverse.
bool comp_corner_is_reversal() {
    // This test must come first: an open end does not set the extension points, so turn_degrees
    // would work on those of an earlier corner.
    if (comp_segment_at(1).link_code != kLinkLineLine) {
        return false;
    }
    // Folds the difference into 0 to 180 before comparing: a turn of 180.5 becomes 179.5, which is
    // within one degree of a full reversal.
    float u = std::abs(turn_degrees());
    if (u > 180.0f) {
        u = std::abs(u - 360.0f);
    }
    return 180.0f - u < 1.0f;
}

void around_or_join() {
    if (comp_corner_is_sharp()) {
        go_around();
    } else {
        join();
    }
}

bool extension_corner_type_b() {
    return comp.corner_result == kResultExtensions && !comp_corner_is_reversal() &&
           nc_offset_type() == kOffsetTypeB;
}

// A corner that could not be formed is never moved to.
void move_to_corner() {
    if (comp.corner_result == kResultNone) {
        error_set(kNcErrorIncomplete);
        return;
    }
    comp_emit_point(comp.corner);
}

void arc_to(const comp_point& p) {
    comp_arc_to(p.x, p.y, p.z, comp_segment_at(0).motion_mode);
}

bool cancel_has_vector(const comp_segment& s) {
    return s.i != 0.0f || s.j != 0.0f || s.k != 0.0f;
}

void take_corner(const corner_points& p, int result) {
    comp.start = p.start;
    comp.offset_end = p.end;
    comp.end = p.next_start;
    comp.next_end = p.next_end;
    comp.corner = p.corner;
    comp.end_ext = p.end_ext;
    comp.next_ext = p.next_ext;
    comp.corner_result = result;
}

void run_corner(int (*builder)(corner_points*), const comp_segment& next) {
    corner_points p;
    p.start = comp.start;
    p.end = comp.offset_end;
    p.next_start = comp.end;
    // comp.end is still the programmed joint here, and an incremental next segment must be added
    // to that. With the joint at (10, 0), an increment of (0, 5) ends at (10, 5). take_corner then
    // overwrites comp.end with an offset point.
    p.next_end = absolute_end(next, comp.end);
    const int result = builder(&p);
    take_corner(p, result);
    comp.arc_centre = p.centre;
}

void line_corner() {
    const comp_segment& next = comp_segment_at(1);
    switch (next.link_code) {
        // Nothing follows, so the segment is offset alone and its own offset end serves as the
        // corner.
        case kLinkAfterLine: {
            comp_point start_ext;
            comp_point end_ext;
            offset_line(comp_segment_at(0).comp_code, &comp.start, &comp.offset_end, &start_ext,
                        &end_ext);
            comp.corner = comp.offset_end;
            comp.corner_result = 1;
            break;
        }
        case kLinkLineLine:
            run_corner(corner_line_line, next);
            break;
        case kLinkLineArc:
            run_corner(corner_line_arc, next);
            break;
        default:
            break;  // the segment moved Z alone
    }
}

void arc_corner() {
    const comp_segment& next = comp_segment_at(1);
    switch (next.link_code) {
        case kLinkAfterArc: {
            comp_point start_ext;
            comp_point end_ext;
            const comp_segment& s = comp_segment_at(0);
            const bool sound = offset_arc(s, s.comp_code, &comp.start, &comp.offset_end,
                                          &comp.arc_centre, &start_ext, &end_ext);
            comp.corner = comp.offset_end;
            comp.corner_result = sound ? 1 : kResultNone;
            break;
        }
        case kLinkArcLine:
            run_corner(corner_arc_line, next);
            break;
        case kLinkArcArc:
            run_corner(corner_arc_arc, next);
            break;
        default:
            comp.corner_result = kResultNone;
            break;
    }
}

// The offset line runs through the offset start and the offset end.
bool on_offset_line(const comp_point& x) {
    const double a = static_cast<double>(comp.offset_end.y) - comp.start.y;
    const double b = static_cast<double>(comp.start.x) - comp.offset_end.x;
    const double c = static_cast<double>(comp.offset_end.x) * comp.start.y -
                     static_cast<double>(comp.start.x) * comp.offset_end.y;
    return a * x.x + b * x.y + c == 0.0;
}

void line_emission() {
    const comp_segment& next = comp_segment_at(1);
    // A segment of Z alone: line_corner left comp.end as programmed, so its Z is used while X and
    // Y stay where the offset path last was.
    if (next.link_code == kLinkNone) {
        const comp_point last = nc_last_emitted();
        comp_emit_point({last.x, last.y, comp.end.z});
        return;
    }
    // Start-up: no earlier corner exists to continue from. After a two-segment corner comp.end is
    // the next segment's offset start, and the tool goes straight there, or by way of this
    // segment's offset end for a type B corner with extensions.
    if (nc_comp_idle() == 1) {
        comp.pending_count = 0;
        if (extension_corner_type_b()) {
            comp_emit_point(comp.offset_end);
            around_or_join();
        } else {
            comp_emit_point(comp.end);
        }
        nc_comp_idle_set(0);
        return;
    }
    pass_pending_but_last();
    if (next.comp_code != kCancelCode) {
        if (comp.corner_result == kResultExtensions) {
            around_or_join();
        } else if (comp_corner_is_reversal()) {
            go_around();
        } else {
            move_to_corner();
        }
        return;
    }
    // A cancel with a vector still needs the corner; without one the path stops at this segment's
    // offset end, and the cancel's own step leaves from there.
    if (cancel_has_vector(next)) {
        move_to_corner();
    } else if (extension_corner_type_b()) {
        if (!on_offset_line(nc_last_emitted())) {
            comp_emit_point(comp.offset_end);
        }
        around_or_join();
    } else {
        comp_emit_point(comp.offset_end);
    }
}

void arc_emission() {
    const comp_segment& next = comp_segment_at(1);
    // Unlike a line, an arc has to begin exactly at its offset start, which is the last pending
    // point, so that one is visited too.
    pass_pending_all();
    if (next.comp_code != kCancelCode) {
        if (comp.corner_result == kResultExtensions) {
            arc_to(comp.offset_end);
            around_or_join();
        } else {
            arc_to(comp.corner);
        }
        return;
    }
    if (!cancel_has_vector(next)) {
        arc_to(comp.offset_end);
        if (extension_corner_type_b()) {
            around_or_join();
        }
    } else if (comp.corner_result == kResultExtensions) {
        // The arc is valid only up to its offset end, so the rest of the way to the corner is a
        // straight move.
        arc_to(comp.offset_end);
        comp_emit_point(comp.corner);
    } else {
        arc_to(comp.corner);
    }
}

// No offset path starts here: the segment runs on the programmed path.
void plain_segment(const comp_segment& s) {
    if (!comp_segment_is_arc(s)) {
        nc_move_to(s.x, s.y, s.z);
    } else if (s.r == 0.0f) {
        nc_arc_centre_form(s.x, s.y, s.z, s.i, s.j, s.k, s.motion_mode);
    } else {
        nc_arc_radius_form(s.x, s.y, s.z, s.r, s.motion_mode);
    }
}

// A path starts with a line that moves in X or Y and is not followed by a cancel. An arc
// cannot start one: it has no start-up move, so it runs on the programmed path and the next
// line starts the path.
bool starts_path(const comp_segment& s, const comp_point& here) {
    float dx = s.x;
    float dy = s.y;
    if (comp_segment_is_absolute(s)) {
        dx -= here.x;
        dy -= here.y;
    }
    return s.comp_code != kCancelCode && comp_segment_at(1).comp_code != kCancelCode &&
           (dx != 0.0f || dy != 0.0f) && !comp_segment_is_arc(s);
}

}  // namespace

void nc_comp_step() {
    const comp_segment& s = comp_segment_at(0);
    const comp_point here = current_position();
    if (nc_comp_idle() == 1) {
        if (!starts_path(s, here)) {
            plain_segment(s);
            return;
        }
        comp.pending_count = 0;
    }
    const comp_point end = absolute_end(s, here);
    if (s.comp_code == kCancelCode) {
        comp_finish(end.x, end.y, end.z);
    } else {
        // Programmed points for now; the corner functions replace them with offset ones, which is
        // why the local end is kept for the position below.
        comp.start = here;
        comp.end = comp.offset_end = end;
        if (!comp_segment_is_arc(s)) {
            line_corner();
            line_emission();
        } else {
            arc_corner();
            // An arc without a corner is refused before any move, whereas a line makes this check
            // in move_to_corner, since some of its emissions need no corner.
            if (comp.corner_result != kResultNone) {
                arc_emission();
            } else {
                error_set(kNcErrorIncomplete);
            }
        }
    }
    // The next segment is offset from the programmed end and its increments count from there, so
    // the offset point must not be stored here.
    nc_position_set(kAxisX, end.x);
    nc_position_set(kAxisY, end.y);
    nc_position_set(kAxisZ, end.z);
}

void comp_finish(float x, float y, float z) {
    pass_pending_all();
    comp_emit_point({x, y, z});
    nc_comp_idle_set(1);
}

void comp_emit_point(const comp_point& point) {
    machine_move3(point.x, point.y, point.z, nc_feed_flag());
    nc_last_emitted_set(point);
}

// Swings about the programmed corner to the point square to the new direction. For direction (1,
// 0) and radius 5, theta is 90 and the arc ends at centre + (0, 5) by G02; with kCompRight rho is
// -5, giving centre + (0, -5) by G03. Without a vector the direction is that of the block's own X
// and Y.
void comp_g39_corner() {
    const comp_segment& s = comp_segment_at(0);
    const comp_point centre = current_position();
    float dx = s.i;
    float dy = s.j;
    if (!cancel_has_vector(s)) {
        dx = s.x;
        dy = s.y;
        if (comp_segment_is_absolute(s)) {
            dx -= centre.x;
            dy -= centre.y;
        }
    }
    const float theta = line_angle(dx, dy) + 90.0f;
    float rho = nc_comp_radius();
    if (nc_comp_mode() == kCompRight) {
        rho = -rho;
    }
    // Set before the arc is drawn, so that comp_arc_centre already returns this corner.
    comp.arc_centre = centre;
    comp_arc_to(centre.x + rho * static_cast<float>(cos_deg(theta)),
                centre.y + rho * static_cast<float>(sin_deg(theta)), centre.z,
                rho >= 0.0f ? kMotionG02 : kMotionG03);
}

comp_point comp_arc_centre() {
    return comp.arc_centre;
}

// The idle flag and the last emitted point are kept outside comp, so clearing the state alone
// would leave a path in progress.
void comp_reset() {
    comp = CompensationState{};
    nc_comp_idle_set(1);
    nc_last_emitted_set({});
}

}  // namespace tolvex

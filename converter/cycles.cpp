/*
 * Turns drilling words into rapid and feed moves along Z, with the levels, depth and peck held in
 * one static state that outlives the block. nc_cycle_begin notes the initial level, nc_cycle_take
 * merges a block's words and moves to the first hole, and nc_cycle_exec drills there and at the
 * repeats. That order matters, because a relative R counts from the initial level and a relative Z
 * from R.
 */
#include "cycles.h"

#include <cstdint>

#include "error_codes.h"
#include "executor.h"
#include "frame.h"
#include "gcode_tables.h"
#include "m_actions.h"
#include "motion.h"
#include "move_layer.h"

namespace tolvex {
namespace {

constexpr float kDefaultPeck = 1000.0f;
constexpr float kPeckRetract = 1000.0f;
// The machine's resolution: a smaller peck would never reach the bottom.
constexpr float kMinPeck = 1.0f;
constexpr int32_t kMaxRepeats = 9999;

// z_distance_mode is the mode in force when Z was last given; if incremental, a new R shifts the
// bottom by the kept incremental_z without a new Z.
struct CycleState {
    float initial_level = 0.0f;
    float r_level = 0.0f;
    float z_level = 0.0f;
    float incremental_z = 0.0f;
    int32_t z_distance_mode = kDistanceIncremental;
    float hole_x = 0.0f;
    float hole_y = 0.0f;
    int32_t dwell_p = 0;
    float peck = kDefaultPeck;
    int32_t repeats = 0;
    bool started = false;
    bool spindle_restart = false;
};
constinit CycleState cycle;

// The bottom of a cycle whose Z is a distance from the R level.
float z_level_below_r() {
    return cycle.r_level + cycle.incremental_z;
}

bool drills(const nc_block& block) {
    return block.has(kWordX) || block.has(kWordY) || block.has(kWordZ) || block.has(kWordR);
}

bool incremental() {
    return nc_incremental() == kIncremental;
}

// In incremental mode hole_x and hole_y are distances, so each further call steps on by the same
// amount.
void hole_positioning() {
    nc_feed_flag_set(kFeedRapid);
    nc_move_to(cycle.hole_x, cycle.hole_y, incremental() ? 0.0f : nc_position(kAxisZ));
}

void nc_cycle_z_to(float level) {
    if (incremental()) {
        nc_move_to(0.0f, 0.0f, level - nc_position(kAxisZ));
    } else {
        nc_move_to(nc_position(kAxisX), nc_position(kAxisY), level);
    }
}

void rapid_to(float level) {
    nc_feed_flag_set(kFeedRapid);
    nc_cycle_z_to(level);
}

void feed_to(float level) {
    nc_feed_flag_set(kFeedCut);
    nc_cycle_z_to(level);
}

// The next peck level; false when the float can no longer step down by Q.
bool next_peck(float* z) {
    const float next = *z - cycle.peck;
    // At -33554432 floats are 4 apart, so taking off 1 rounds back to the same value and the loop
    // would repeat one peck.
    if (!(next < *z)) {
        return false;
    }
    *z = next;
    return true;
}

// G73: back by the retract distance between pecks.
void high_speed_peck() {
    // With R 3000, bottom -5000 and Q 3000: feed to 0, back to 1000, feed to -3000, back to -2000,
    // then the feed after the loop covers the short rest to -5000.
    float z = cycle.r_level - cycle.peck;
    while (z > cycle.z_level && !output_spent()) {
        feed_to(z);
        rapid_to(z + kPeckRetract);
        if (!next_peck(&z)) {
            break;
        }
    }
    feed_to(cycle.z_level);
}

// G83: out to the R level between pecks, then rapid back down to just above the last peck.
void peck_with_retract() {
    float z = cycle.r_level - cycle.peck;
    while (z > cycle.z_level && !output_spent()) {
        feed_to(z);
        rapid_to(cycle.r_level);
        // A peck 1000 or less below R would put this point at or above R, so with Q 1000 the move
        // first comes after the second peck.
        if (z + kPeckRetract < cycle.r_level) {
            rapid_to(z + kPeckRetract);
        }
        if (!next_peck(&z)) {
            break;
        }
    }
    feed_to(cycle.z_level);
}

void drill_one_hole(int32_t code) {
    rapid_to(cycle.r_level);
    switch (code) {
        case 73:
            high_speed_peck();
            break;
        case 83:
            peck_with_retract();
            break;
        default:
            feed_to(cycle.z_level);
            break;
    }
    if (code == 82 || code == 89) {
        nc_dwell(cycle.dwell_p);
    } else if (code == 86) {
        // Read before the stop, so that the spindle restarts after the retraction only if it was
        // turning.
        cycle.spindle_restart = nc_spindle_flag();
        nc_spindle_stop();
    }
    if (code == 85 || code == 89) {
        feed_to(cycle.r_level);
    } else if (nc_return_level() == kReturnR) {
        rapid_to(cycle.r_level);
    }
    // From the initial level the next nc_cycle_begin may read Z afresh. Left at R, started stays
    // set, or that call would take R for the initial level.
    if (nc_return_level() == kReturnInitial) {
        rapid_to(cycle.initial_level);
        cycle.started = false;
    } else {
        cycle.started = true;
    }
    if (cycle.spindle_restart) {
        cycle.spindle_restart = false;
        nc_spindle_start();
    }
}

}  // namespace

void nc_cycle_reset() {
    cycle.r_level = cycle.initial_level;
    cycle.z_level = cycle.initial_level;
    cycle.incremental_z = 0.0f;
    cycle.z_distance_mode = kDistanceIncremental;
    cycle.dwell_p = 0;
    cycle.peck = kDefaultPeck;
    cycle.repeats = 0;
    cycle.started = false;
}

void nc_cycle_begin() {
    if (cycle.started) {
        return;
    }
    cycle.initial_level = nc_position(kAxisZ);
    cycle.r_level = cycle.initial_level;
    if (cycle.z_distance_mode == kDistanceIncremental) {
        cycle.z_level = z_level_below_r();
    }
}

void nc_cycle_take(const nc_block& block) {
    if (!drills(block)) {
        return;
    }
    // A Q of 0 or below is no error and leaves the former peck; the error recorded here makes the
    // block refused below.
    if (block.has(kWordCycleQ) && block.cycle_q > 0.0f && block.cycle_q < kMinPeck) {
        error_set(kNcErrorIncomplete);
    }
    // The words of a refused block do not become the cycle's: the holes after it drill as
    // the cycle stood before it.
    if (nc_block_refused(block)) {
        return;
    }
    const bool relative = nc_distance_mode() == kDistanceIncremental;
    if (block.has(kWordZ)) {
        cycle.z_level = block.z;
        cycle.z_distance_mode = nc_distance_mode();
        if (relative) {
            cycle.incremental_z = block.z;
            cycle.z_level = z_level_below_r();
        }
    }
    if (relative) {
        cycle.hole_x = block.has(kWordX) ? block.x : 0.0f;
        cycle.hole_y = block.has(kWordY) ? block.y : 0.0f;
    } else {
        cycle.hole_x = block.has(kWordX) ? block.x : nc_position(kAxisX);
        cycle.hole_y = block.has(kWordY) ? block.y : nc_position(kAxisY);
    }
    if (block.has(kWordR)) {
        // From initial level 5000, a relative Z-8000 R-2000 first gives a bottom of -3000; then R
        // becomes 3000 and the bottom is reworked to -5000.
        cycle.r_level = relative ? block.r + cycle.initial_level : block.r;
        if (cycle.z_distance_mode == kDistanceIncremental) {
            cycle.z_level = z_level_below_r();
        }
    }
    if (block.has(kWordP)) {
        cycle.dwell_p = block.p;
    }
    if (block.has(kWordCycleQ) && block.cycle_q > 0.0f) {
        cycle.peck = block.cycle_q;
    }
    // K holds for this block only; K0 stores the levels but neither moves nor drills.
    cycle.repeats = block.has(kWordCycleK) ? block.cycle_k : 1;
    if (cycle.repeats > kMaxRepeats) {
        cycle.repeats = kMaxRepeats;
    }
    if (cycle.repeats > 0) {
        hole_positioning();
    }
}

void nc_cycle_exec(const nc_block& block) {
    if (!nc_cycle_active() || !drills(block) || nc_block_refused(block)) {
        return;
    }
    for (int32_t n = 0; n < cycle.repeats && !output_spent(); ++n) {
        if (n > 0) {
            hole_positioning();  // the next hole in incremental mode, the same one otherwise
        }
        drill_one_hole(nc_cycle_code());
    }
}

}  // namespace tolvex

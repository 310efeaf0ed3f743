#include "comp_queue.h"

#include <array>

#include "compensation.h"
#include "error_codes.h"
#include "executor.h"
#include "frame.h"
#include "gcode_tables.h"
#include "motion.h"
#include "move_layer.h"
#include "nc_block.h"
#include "pipeline.h"
#include "scaling.h"

namespace tolvex {
namespace {

// One segment per block and at most sixteen blocks queued, and the open end behind them.
constexpr int32_t kSegments = 17;
constexpr uint8_t kCancelCode = 40;
constexpr uint8_t kG39Code = 39;

struct CompQueueState {
    std::array<comp_segment, kSegments> segments{};
    int32_t fill = 0;
    int32_t read = 0;
    std::array<float, 3> last_target{};
    std::array<float, 3> last_increment{};
};
constinit CompQueueState queue;

comp_segment& fill_segment() {
    return queue.segments[queue.fill];
}

bool is_g39(const nc_block& block) {
    return block.code(kGroupNonModal) == kG39Code;
}

void comp_queue_init() {
    for (comp_segment& s : queue.segments) {
        s = comp_segment{};
        s.distance_mode = static_cast<uint8_t>(nc_distance_mode());
        s.motion_mode = static_cast<uint8_t>(nc_motion_mode());
        s.comp_code = static_cast<uint8_t>(nc_comp_mode());
    }
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
        queue.last_target[axis] = nc_position(axis);
    }
    queue.fill = 0;
    queue.read = 0;
}

struct TargetAxis {
    NcWord word;
    float nc_block::*value;
    NcWord alternate;
    float nc_block::*alternate_value;
    float comp_segment::*target;
    float (*scale_point)(float);
};
constexpr TargetAxis kTargetAxes[3] = {
    {kWordX, &nc_block::x, kWordAltX, &nc_block::alt_x, &comp_segment::x, nc_scale_point_x},
    {kWordY, &nc_block::y, kWordAltY, &nc_block::alt_y, &comp_segment::y, nc_scale_point_y},
    {kWordZ, &nc_block::z, kWordAltZ, &nc_block::alt_z, &comp_segment::z, nc_scale_point_z},
};

// The ordinary word, else the alternate one; false when the block has neither.
bool target_word(const nc_block& block, const TargetAxis& axis, float* value) {
    if (block.has(axis.word)) {
        *value = block.*axis.value;
        return true;
    }
    if (block.has(axis.alternate)) {
        *value = block.*axis.alternate_value;
        return true;
    }
    return false;
}

void fill_targets(const nc_block& block, comp_segment& s) {
    const bool absolute = comp_segment_is_absolute(s);
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
        const TargetAxis& t = kTargetAxes[axis];
        float value = 0.0f;
        const bool given = target_word(block, t, &value);
        if (given && nc_scaling_on()) {
            value = absolute ? t.scale_point(value) : nc_scale_value(value);
        }
        if (absolute) {
            const float target = given ? value : queue.last_target[axis];
            queue.last_increment[axis] = target - queue.last_target[axis];
            queue.last_target[axis] = target;
            s.*t.target = target;
        } else {
            const float increment = given ? value : 0.0f;
            queue.last_target[axis] += increment;
            s.*t.target = increment;
        }
    }
}

// Arc offsets, radii and cancel vectors under G51: the factor alone.
float scaled(float value) {
    return nc_scaling_on() ? nc_scale_value(value) : value;
}

void fill_arc_words(const nc_block& block, comp_segment& s) {
    if (is_g39(block)) {
        if (block.has(kWordG39I)) {
            s.i = block.g39_i;
        }
        if (block.has(kWordG39J)) {
            s.j = block.g39_j;
        }
        if (block.has(kWordR)) {
            error_set(kNcErrorNotAccepted);
        }
        return;
    }
    const bool arc = comp_segment_is_arc(s);
    struct ArcWord {
        NcWord word;
        float nc_block::*value;
        float comp_segment::*field;
    };
    static constexpr ArcWord kWords[] = {{kWordI, &nc_block::i, &comp_segment::i},
                                         {kWordJ, &nc_block::j, &comp_segment::j},
                                         {kWordK, &nc_block::k, &comp_segment::k}};
    for (const ArcWord& w : kWords) {
        if (block.has(w.word)) {
            s.*w.field = arc ? scaled(block.*w.value) : block.*w.value;
        }
    }
    if (block.has(kWordR)) {
        if (arc) {
            s.r = scaled(block.r);
        } else {
            error_set(kNcErrorNotAccepted);  // R belongs to arcs only
        }
    }
}

void comp_segment_fill(const nc_block& block) {
    comp_segment& s = fill_segment();
    if (block.code(kGroupDistance) != 0) {
        s.distance_mode = block.code(kGroupDistance);
    }
    if (block.code(kGroupMotion) != 0) {
        s.motion_mode = block.code(kGroupMotion);
    }
    if (block.code(kGroupCompensation) == kCancelCode) {
        s.comp_code = kCancelCode;
    }
    fill_targets(block, s);
    fill_arc_words(block, s);
    if (queue.fill + 1 < kSegments) {
        comp_segment& next = queue.segments[queue.fill + 1];
        next.distance_mode = s.distance_mode;
        next.motion_mode = s.motion_mode;
        next.comp_code = s.comp_code;
    }
}

// Closes the fill segment as kind 1 (line) or 2 (arc) and opens the next one after it.
void comp_add(uint8_t kind, uint8_t next_link) {
    if (queue.fill + 1 >= kSegments) {
        return;
    }
    fill_segment().link_code = static_cast<uint8_t>(fill_segment().link_code + kind);
    ++queue.fill;
    fill_segment().link_code = next_link;
}

void comp_add_line() {
    comp_add(1, kLinkAfterLine);
}

void comp_add_arc() {
    comp_add(2, kLinkAfterArc);
}

// A segment that moves Z alone ends the walk when it comes first.
void comp_add_z_only() {
    if (queue.fill == 0) {
        ++queue.fill;
        fill_segment().link_code = kLinkNone;
    }
}

bool comp_segment_is_still(const comp_segment& s) {
    if (comp_segment_is_absolute(s)) {
        return queue.last_increment[kAxisX] == 0.0f && queue.last_increment[kAxisY] == 0.0f;
    }
    return s.x == 0.0f && s.y == 0.0f;
}

// G40: without I and J the segment is a plain line (if it moves XY); with them the cancel
// moves by the vector I, J, K from where the tool is.
void comp_add_cancel(const nc_block& block) {
    const bool xy = block.has(kWordX) || block.has(kWordY);
    if (!block.has(kWordI) && !block.has(kWordJ)) {
        if (xy) {
            comp_add_line();
        }
        return;
    }
    comp_segment& s = fill_segment();
    const auto vector = [&](NcWord word, float value) {
        return scaled(block.has(word) ? value : 0.0f);
    };
    s.x = vector(kWordI, block.i);
    s.y = vector(kWordJ, block.j);
    s.z = vector(kWordK, block.k);
    s.distance_mode = kDistanceIncremental;
    comp_add_line();
}

// One block's segment; false ends the walk.
bool comp_add_block(const nc_block& block) {
    const comp_segment& s = fill_segment();
    if (comp_segment_is_arc(s)) {
        if (block.has(kWordR) || block.has(kWordI) || block.has(kWordJ)) {
            comp_add_arc();
        }
    } else if (block.code(kGroupCompensation) == kCancelCode) {
        comp_add_cancel(block);
        return false;
    } else if (block.has(kWordX) || block.has(kWordY)) {
        if (comp_segment_is_still(s)) {
            return false;
        }
        comp_add_line();
    } else if (block.has(kWordZ)) {
        comp_add_z_only();
    }
    return true;
}

}  // namespace

void comp_queue_collect() {
    comp_queue_init();
    int32_t position = 1;  // the queue position of the block being gathered
    const nc_block* block = &nc_queued_block(position);
    comp_segment_fill(*block);
    // A word of the block itself may refuse it (R in a line): it then moves nothing.
    if (nc_block_refused(*block)) {
        return;
    }
    // The look-ahead ends before a block refused when it was read: that block moves nothing,
    // so the path must not bend towards it.
    while (!is_g39(*block)) {
        if (!comp_add_block(*block) || fill_segment().link_code == kLinkNone ||
            position >= nc_queue_count() || nc_queued_block(position + 1).refused) {
            break;
        }
        block = &nc_queued_block(++position);
        comp_segment_fill(*block);
    }
    if (queue.fill > 0) {
        queue.read = 0;
        nc_comp_step();
    }
}

const comp_segment& comp_segment_at(int32_t offset) {
    const int32_t index = queue.read + offset;
    return queue.segments[index < 0 ? 0 : index >= kSegments ? kSegments - 1 : index];
}

void comp_read_forward() {
    if (queue.read + 1 < kSegments) {
        ++queue.read;
    }
}

void comp_read_back() {
    if (queue.read > 0) {
        --queue.read;
    }
}

int32_t comp_segment_count() {
    return queue.fill;
}

bool comp_segment_is_arc(const comp_segment& segment) {
    return segment.motion_mode == kMotionG02 || segment.motion_mode == kMotionG03;
}

bool comp_segment_is_absolute(const comp_segment& segment) {
    return segment.distance_mode != kDistanceIncremental;
}

void comp_last_increment(float* x, float* y, float* z) {
    *x = queue.last_increment[kAxisX];
    *y = queue.last_increment[kAxisY];
    *z = queue.last_increment[kAxisZ];
}

}  // namespace tolvex

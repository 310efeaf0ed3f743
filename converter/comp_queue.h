// The compensation queue: while tool-radius compensation is on, the executing block and the
// blocks read ahead of it are gathered into a chain of motion segments, whose link codes tell
// the compensation what kind of joint follows each segment.
#pragma once

#include <cstdint>

namespace tolvex {

struct comp_segment {
    float x = 0, y = 0, z = 0;  // end point (distance mode 90) or increment (91)
    float i = 0, j = 0, k = 0;  // arc centre offsets, the G40 cancel vector, G39's direction
    float r = 0;
    uint8_t distance_mode = 90;
    uint8_t motion_mode = 1;  // 1-4 for G00-G03
    uint8_t comp_code = 0;    // 41 or 42; 40 from a cancelling block on
    // 0 = nothing linked; the kind of the segment before plus its own: 1 line, 2 arc first;
    // after a line 3, then 4 line or 5 arc; after an arc 6, then 7 line or 8 arc. A 3 or 6 that
    // stays marks the open end behind the last segment gathered.
    uint8_t link_code = 0;
};

// Link codes.
inline constexpr uint8_t kLinkNone = 0;
inline constexpr uint8_t kLinkAfterLine = 3;
inline constexpr uint8_t kLinkAfterArc = 6;

// Gathers the current block and the blocks behind it, then, when a segment was added, runs
// the compensation step on the first one. A G39 block is gathered alone and adds nothing.
void comp_queue_collect();

// The segment at the read pointer and its neighbours (offset -1, 0, 1).
const comp_segment& comp_segment_at(int32_t offset);
void comp_read_forward();
void comp_read_back();
// The number of segments added by the last gathering.
int32_t comp_segment_count();
bool comp_segment_is_arc(const comp_segment& segment);
bool comp_segment_is_absolute(const comp_segment& segment);
// The movement of the last segment filled.
void comp_last_increment(float* x, float* y, float* z);

}  // namespace tolvex

/*
 * Turns D and H numbers into the compensation radius and the Z length offset. A word in the block
 * wins; without one the current tool's parameter supplies the number, except on a length cancel.
 * The D table is a working copy of the parameters, so a changed parameter counts only after
 * nc_d_table_reset, which also overwrites what nc_d_table_set stored in D1 to D16.
 */
#include "tool_offsets.h"

#include <array>

#include "blocks.h"
#include "motion.h"
#include "numeric.h"
#include "offsets.h"
#include "params.h"
#include "records.h"

namespace tolvex {
namespace {

constexpr int32_t kDTableEntries = 17;  // D0 to D16
constexpr int32_t kDRadiusMax = 10000;
constexpr int32_t kLengthOffsets = 8;  // H1 to H8
constexpr int32_t kLengthCancel = -1;  // the length-number record's cancel (255)

struct ToolOffsetState {
    std::array<int32_t, kDTableEntries> d_table{};
    int32_t length_offset = 0;
};
constinit ToolOffsetState tools;

bool in_d_table(int32_t n) {
    return n >= 0 && n < kDTableEntries;
}

// The per-tool parameter of the current tool T1-T8, or -1 without a tool.
int32_t tool_param(int32_t first_slot) {
    const int32_t tool = nc_current_tool();
    return tool >= 1 && tool <= kMaxToolNumber ? param_get(first_slot + tool - 1) : -1;
}

// The previous offset leaves Z of G54-G59, the new one (H1-H8, else 0) enters it; the tool
// stays where it is and the NC Z reads the change.
void apply_length_offset(int32_t h, bool negate) {
    int32_t offset = h >= 1 && h <= kLengthOffsets ? param_get(PARAM_LENGTH_OFFSET_1 + h - 1) : 0;
    if (negate) {
        // Widened before negating, because the negative of INT32_MIN does not fit in 32 bits.
        offset = saturate_i32(-int64_t{offset});
    }
    // Only the difference is applied: with 500 in force and 800 selected, Z shifts by 300. The
    // full value would pile up on the old one.
    nc_work_offsets_shift_z(saturate_i32(int64_t{offset} - tools.length_offset));
    tools.length_offset = offset;
    param_set(PARAM_LENGTH_OFFSET, offset);
    nc_sync_position();
}

}  // namespace

void nc_d_table_reset() {
    // Starts at 1 because no parameter backs D0, which keeps its value across this reset.
    for (int32_t n = 1; n < kDTableEntries; ++n) {
        tools.d_table[n] = param_get(PARAM_DIAMETER_OFFSET_1 + n - 1);
    }
}

void nc_length_offset_reset() {
    // Forgets the offset without shifting Z of the work offsets back.
    tools.length_offset = 0;
    param_set(PARAM_LENGTH_OFFSET, 0);
}

void nc_d_table_set(int32_t p, float r) {
    if (in_d_table(p) && r >= 0.0f && r <= static_cast<float>(kDRadiusMax)) {
        tools.d_table[p] = truncate_i32(r);
    }
}

void nc_radius_select(const nc_block& block) {
    if (nc_comp_active()) {
        return;
    }
    const int32_t n = block.has(kWordD) ? block.d : tool_param(PARAM_TOOL_D_NUMBER_1);
    // Without a D word or a tool n is -1, which fails this test and leaves the radius unchanged.
    if (in_d_table(n)) {
        nc_comp_radius_set(static_cast<float>(tools.d_table[n]));
    }
}

void nc_length_offset_step(const nc_block& block) {
    const int32_t tool_h = tool_param(PARAM_TOOL_H_NUMBER_1);
    const int32_t h = block.has(kWordH) ? block.h : tool_h < 0 ? 0 : tool_h;
    switch (block.code(kGroupLengthOffset)) {
        case 43:
            apply_length_offset(h, false);
            record_length_number(h);
            break;
        case 44:
            apply_length_offset(h, true);
            break;
        case 49:
            // The tool's own H number is ignored here, but an H word in the block is still
            // applied.
            apply_length_offset(block.has(kWordH) ? h : 0, false);
            record_length_number(kLengthCancel);
            break;
        default:
            if (block.has(kWordH)) {
                record_length_value('H', h);
            }
            break;
    }
}

int32_t nc_length_offset() {
    return tools.length_offset;
}

}  // namespace tolvex

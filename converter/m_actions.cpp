#include "m_actions.h"

#include "blocks.h"
#include "error_codes.h"
#include "executor.h"
#include "frame.h"
#include "params.h"
#include "records.h"
#include "spindle_feed.h"

namespace tolvex {
namespace {

constexpr int32_t kDwellPause = 65535;

struct MActionState {
    int32_t last_tool = 0;
    bool spindle_flag = false;
};
constinit MActionState m_state;

// M02, M30 and M12-M17 only record their code; the machine takes no text for them.
template <int32_t Code>
void code_record(const nc_block&) {
    record_workoffset('M', Code);
}

void subprogram_call(const nc_block& block) {
    // No subprogram is called; only a call without P is refused.
    if (!block.has(kWordP)) {
        error_set(kNcErrorNoSubprogram);
    }
}

void tool_change(const nc_block& block) {
    if (!block.has(kWordT)) {
        error_set(kNcErrorNotAccepted);
        return;
    }
    if (nc_block_refused(block)) {
        return;  // the machine changes no tool for a block it refuses
    }
    // T takes effect when read, so a change runs with the latest T read by now.
    const int32_t tool = nc_current_tool();
    if (tool != m_state.last_tool) {
        m_state.last_tool = tool;
        record_pen(tool);  // "SP%d;\r"
    }
}

using MAction = void (*)(const nc_block& block);

struct MActionRow {
    NcMFlag flag;
    MAction action;
};

constexpr MActionRow kMActions[] = {
    {kMFlagSpindleOn, [](const nc_block&) { nc_spindle_start(); }},
    {kMFlagSpindleOff, [](const nc_block&) { nc_spindle_stop(); }},
    {kMFlagProgramEnd, code_record<2>},
    {kMFlagEndRewind, code_record<30>},
    {kMFlagSubprogram, subprogram_call},
    {kMFlagSubprogramEnd, [](const nc_block&) {}},
    {kMFlagToolChange, tool_change},
    {kMFlagAux12, code_record<12>},
    {kMFlagAux13, code_record<13>},
    {kMFlagAux14, code_record<14>},
    {kMFlagAux15, code_record<15>},
    {kMFlagAux16, code_record<16>},
    {kMFlagAux17, code_record<17>},
};

}  // namespace

void nc_last_tool_set(int32_t tool) {
    m_state.last_tool = tool;
}

void nc_spindle_flag_reset() {
    m_state.spindle_flag = param_get(PARAM_SPINDLE_SPEED) != 0;
}

void nc_m_actions(const nc_block& block) {
    if (!block.has(kWordM)) {
        return;
    }
    for (const MActionRow& row : kMActions) {
        if (block.m_flag(row.flag)) {
            row.action(block);
            return;
        }
    }
}

void nc_program_stop(const nc_block& block) {
    if (block.has(kWordM) && (block.m_flag(kMFlagStop) || block.m_flag(kMFlagOptionalStop))) {
        record_dwell(kDwellPause);  // "!PS;"
    }
}

void nc_spindle_start() {
    m_state.spindle_flag = true;
    record_workoffset('M', 3);
    spindle_switch(1);
}

void nc_spindle_stop() {
    m_state.spindle_flag = false;
    record_workoffset('M', 5);
    spindle_switch(0);
}

bool nc_spindle_flag() {
    return m_state.spindle_flag;
}

}  // namespace tolvex

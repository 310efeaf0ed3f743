/*
 * Turns a G or M number from an NC block into marks on that block, by way of two 100-entry tables
 * that are built at compile time from short lists. A G code stores its code in its modal group,
 * may run a read-time action and may then switch the letter set; a listed M code raises a flag.
 * The modal state kept here is separate from the block: recording G01 does not change the motion
 * mode, which changes through nc_motion_mode_set. The compensation codes and the program ends do
 * change it, by setting or clearing the drain flag together with the queue threshold.
 */
#include "gcode_tables.h"

#include <array>

#include "blocks.h"
#include "error_codes.h"
#include "pipeline.h"

namespace tolvex {
namespace {

constexpr int kGTableSize = 100;
constexpr int8_t kNoGroup = -1;
// Not 0, because 0 is a real letter set that rows such as G40 and G49 select.
constexpr int8_t kSetUnchanged = -1;

// What a G code does at read time beyond recording its code.
enum class GReadAction : uint8_t {
    kNone,
    kDwellTakesX,       // G04: an X read before it is the dwell time
    kCompensationOff,   // G40
    kCompensationOn,    // G41, G42
    kCycleLetterReset,  // G80
    // G74, G76, G84, G87, G88: tapping and boring cycles the converter does not carry out.
    // Accepted, their blocks would run as the motion mode or the cycle in force.
    kRefusedCycle,
};

struct GCodeRow {
    int8_t group = kNoGroup;  // kNoGroup: records no code (with kNone: accepted and ignored)
    uint8_t code = 0;
    int8_t letter_set = kSetUnchanged;
    GReadAction action = GReadAction::kNone;
};

struct GCodeEntry {
    int g;
    GCodeRow row;
};

// Fields left out of a row take the GCodeRow defaults: G17 names its group and code, so it leaves
// the letter set alone and has no action.
constexpr GCodeEntry kGCodes[] = {
    {0, {kGroupMotion, kMotionG00, 1}},
    {1, {kGroupMotion, kMotionG01, 1}},
    {2, {kGroupMotion, kMotionG02, 2}},
    {3, {kGroupMotion, kMotionG03, 2}},
    {4, {kGroupNonModal, 4, 3, GReadAction::kDwellTakesX}},
    {10, {kGroupNonModal, 10, 9}},
    {17, {kGroupPlane, 17}},
    {18, {kGroupPlane, 18}},
    {19, {kGroupPlane, 19}},
    {20, {kGroupUnits, 20}},
    {21, {kGroupUnits, 21}},
    {28, {kGroupNonModal, 28, 11}},
    {39, {kGroupNonModal, 39, 12}},
    {40, {kGroupCompensation, 40, 0, GReadAction::kCompensationOff}},
    {41, {kGroupCompensation, 41, 5, GReadAction::kCompensationOn}},
    {42, {kGroupCompensation, 42, 5, GReadAction::kCompensationOn}},
    {43, {kGroupLengthOffset, 43, 6}},
    {44, {kGroupLengthOffset, 44, 6}},
    {49, {kGroupLengthOffset, 49, 0}},
    {50, {kGroupScaling, 50, 0}},
    {51, {kGroupScaling, 51, 7}},
    {53, {kGroupNonModal, 53, 1}},
    {54, {kGroupWorkOffset, 54, 0}},
    {55, {kGroupWorkOffset, 55, 0}},
    {56, {kGroupWorkOffset, 56, 0}},
    {57, {kGroupWorkOffset, 57, 0}},
    {58, {kGroupWorkOffset, 58, 0}},
    {59, {kGroupWorkOffset, 59, 0}},
    {73, {kGroupCannedCycle, 73, kLetterSetCycle}},
    {74, {kNoGroup, 0, kSetUnchanged, GReadAction::kRefusedCycle}},
    {76, {kNoGroup, 0, kSetUnchanged, GReadAction::kRefusedCycle}},
    {80, {kGroupCannedCycle, 80, kSetUnchanged, GReadAction::kCycleLetterReset}},
    {81, {kGroupCannedCycle, 81, kLetterSetCycle}},
    {82, {kGroupCannedCycle, 82, kLetterSetCycle}},
    {83, {kGroupCannedCycle, 83, kLetterSetCycle}},
    {84, {kNoGroup, 0, kSetUnchanged, GReadAction::kRefusedCycle}},
    {85, {kGroupCannedCycle, 85, kLetterSetCycle}},
    {86, {kGroupCannedCycle, 86, kLetterSetCycle}},
    {87, {kNoGroup, 0, kSetUnchanged, GReadAction::kRefusedCycle}},
    {88, {kNoGroup, 0, kSetUnchanged, GReadAction::kRefusedCycle}},
    {89, {kGroupCannedCycle, 89, kLetterSetCycle}},
    {90, {kGroupDistance, 90}},
    {91, {kGroupDistance, 91}},
    {92, {kGroupNonModal, 92, 4}},
    {98, {kGroupReturnLevel, 98}},
    {99, {kGroupReturnLevel, 99}},
};

constexpr auto make_g_table() {
    // Numbers without a row keep the defaults, so a code such as G05 is accepted and ignored.
    std::array<GCodeRow, kGTableSize> table{};
    for (const GCodeEntry& e : kGCodes) {
        // If a number were listed twice, the later row would win without a message. A number of
        // 100 or more stops the build, as the table is filled in a constant expression.
        table[e.g] = e.row;
    }
    return table;
}

constexpr auto nc_g_table = make_g_table();

constexpr int8_t kNoFlag = -1;

struct MCodeEntry {
    int m;
    NcMFlag flag;
};

constexpr MCodeEntry kMCodes[] = {
    {0, kMFlagStop},       {1, kMFlagOptionalStop}, {2, kMFlagProgramEnd},     {3, kMFlagSpindleOn},
    {5, kMFlagSpindleOff}, {6, kMFlagToolChange},   {12, kMFlagAux12},         {13, kMFlagAux13},
    {14, kMFlagAux14},     {15, kMFlagAux15},       {16, kMFlagAux16},         {17, kMFlagAux17},
    {30, kMFlagEndRewind}, {98, kMFlagSubprogram},  {99, kMFlagSubprogramEnd},
};

constexpr auto make_m_table() {
    std::array<int8_t, kGTableSize> table{};
    // Without the fill, unlisted M codes would hold 0 and be taken for a flag index.
    table.fill(kNoFlag);
    for (const MCodeEntry& e : kMCodes) {
        table[e.m] = static_cast<int8_t>(e.flag);
    }
    return table;
}

constexpr auto nc_m_table = make_m_table();

constexpr int32_t kUnitsMm = 21;
constexpr int32_t kUnitsInch = 20;

struct ModalState {
    int32_t units = kUnitsMm;
    int32_t motion_mode = kMotionG00;
    int32_t cycle_code = kNoCannedCycle;
    int32_t drain = 0;
};
// Initialised at compile time, so it can be read before any dynamic initialiser has run.
constinit ModalState modal;

void dwell_takes_x(nc_block& block) {
    if (block.has(kWordX)) {
        // The value moves from X to the dwell word, and clearing X's mark keeps it from counting
        // as an axis word too. X2.5 G04 ends with dwell_x 2.5 and no X; in G04 X2.5 no X has been
        // read yet, so nothing happens here.
        block.dwell_x = block.x;
        block.present[kWordDwellX] = 1;
        block.present[kWordX] = 0;
    }
}

// G80 ends the cycle's letter set in favour of the motion mode's.
int32_t letter_set_after_cycle() {
    // Uses the stored motion mode, not a G00 to G03 recorded earlier in the same block. The
    // results match the letter sets in the rows of G00 to G03.
    switch (nc_motion_mode()) {
        case kMotionG00:
        case kMotionG01:
            return 1;
        case kMotionG02:
        case kMotionG03:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

int32_t nc_g_code(nc_block& block, int32_t g) {
    // Guards the table index; a number outside 0 to 99 records nothing and is not reported as an
    // error.
    if (g < 0 || g >= kGTableSize) {
        return 0;
    }
    const GCodeRow& row = nc_g_table[g];
    if (row.group != kNoGroup) {
        // Two codes of one group in a block share this slot, so the last one read wins: G00 G01
        // leaves kMotionG01.
        block.modal[row.group] = row.code;
    }
    switch (row.action) {
        case GReadAction::kNone:
            break;
        case GReadAction::kDwellTakesX:
            dwell_takes_x(block);
            break;
        case GReadAction::kCompensationOff:
            // The request stays up until nc_take_drain_flag collects it, or until a G41 or G42 is
            // read first and cancels it.
            modal.drain = 1;
            nc_queue_set_threshold(kQueueThresholdPlain);
            break;
        case GReadAction::kCompensationOn:
            modal.drain = 0;
            nc_queue_set_threshold(kQueueThresholdCompensation);
            break;
        case GReadAction::kCycleLetterReset:
            // The G80 row leaves the letter set unchanged, so the choice is made here. If another
            // set is in force, G80 does not disturb it.
            if (nc_letter_set_kind() == kLetterSetCycle) {
                nc_letter_set_select(letter_set_after_cycle());
            }
            break;
        case GReadAction::kRefusedCycle:
            return kNcErrorNotAccepted;  // records nothing: the modes in force stay
    }
    // Comes after the action, so a refused cycle has already returned and cannot switch the letter
    // set.
    if (row.letter_set != kSetUnchanged) {
        nc_letter_set_select(row.letter_set);
    }
    return 0;
}

void nc_m_code(nc_block& block, int32_t m) {
    // The range tests must come first, as they protect the table lookup. Unlisted codes such as
    // M50 are ignored.
    if (m < 0 || m >= kGTableSize || nc_m_table[m] == kNoFlag) {
        return;
    }
    // Flags add up, so several M codes in one block can all be recorded.
    block.m_flags[nc_m_table[m]] = 1;
    // Program end: the blocks held for the compensation's look-ahead run with it, as at G40.
    if (m == 2 || m == 30) {
        modal.drain = 1;
        nc_queue_set_threshold(kQueueThresholdPlain);
    }
}

bool nc_units_is_mm() {
    return modal.units == kUnitsMm;
}

void nc_units_set(int32_t mm) {
    modal.units = mm == 1 ? kUnitsMm : kUnitsInch;
}

int32_t nc_motion_mode() {
    return modal.motion_mode;
}

void nc_motion_mode_set(int32_t mode) {
    modal.motion_mode = mode;
}

int32_t nc_cycle_code() {
    return modal.cycle_code;
}

void nc_cycle_code_set(int32_t code) {
    modal.cycle_code = code;
}

// Any stored value other than 80 counts as an active cycle, 0 included.
bool nc_cycle_active() {
    return modal.cycle_code != kNoCannedCycle;
}

bool nc_take_drain_flag() {
    // Reads and clears in one step, so a request is served once: a second call gives false until
    // G40, M02 or M30 is read again.
    const bool set = modal.drain != 0;
    modal.drain = 0;
    return set;
}

}  // namespace tolvex

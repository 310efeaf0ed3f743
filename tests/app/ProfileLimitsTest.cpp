/*
 * Runs ApplyProfileLimits over a table whose rows give a machine profile, the settings before the
 * call and the settings expected after it. One parameterized test copies a row into a
 * MachineProfile and a MachineParam, makes the call and compares every setting it filled in.
 */
#include "app/ProfileLimits.h"

#include <gtest/gtest.h>

namespace {

// One unit kind: the profile's count, and the settings' use flag and selection before and after.
struct Unit {
    int count;
    int use;
    // Spindle selections count from 0 and must stay below the count, so 1 of 1 falls back to 0;
    // ATC and rotary selections may equal it, so 1 of 1 is kept.
    int selection;
    int useAfter;
    int selectionAfter;
};

struct LimitCase {
    const char* name;
    Unit spindle;
    Unit atc;
    Unit rotary;
    // Can combine several sets: 3 lets the setting 2 stand, while 1 turns the setting 0 into 1.
    uint32_t profileCommandSets;
    int commandSet;
    int commandSetAfter;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyProfileLimitsTable : public testing::TestWithParam<LimitCase> {};

TEST_P(ApplyProfileLimitsTable, KeepsTheSettingsWithinTheProfile) {
    const LimitCase& c = GetParam();
    MachineProfile profile;
    profile.nSpindle = c.spindle.count;
    profile.nATC = c.atc.count;
    profile.nRotAxis = c.rotary.count;
    profile.dwCommandSet = c.profileCommandSets;
    MachineParam settings;
    settings.bUseSpindle = c.spindle.use;
    settings.nSpindle = c.spindle.selection;
    settings.bUseATC = c.atc.use;
    settings.nATC = c.atc.selection;
    settings.bUseRotAxis = c.rotary.use;
    settings.nRotAxis = c.rotary.selection;
    settings.dwCommandSet = c.commandSet;

    ApplyProfileLimits(profile, settings);

    EXPECT_EQ(settings.bUseSpindle, c.spindle.useAfter);
    EXPECT_EQ(settings.nSpindle, c.spindle.selectionAfter);
    EXPECT_EQ(settings.bUseATC, c.atc.useAfter);
    EXPECT_EQ(settings.nATC, c.atc.selectionAfter);
    EXPECT_EQ(settings.bUseRotAxis, c.rotary.useAfter);
    EXPECT_EQ(settings.nRotAxis, c.rotary.selectionAfter);
    EXPECT_EQ(settings.dwCommandSet, c.commandSetAfter);
}

// A count of 0 clears the use flag and the selection; with units present, a bad selection resets
// only itself. A large count does not admit every number: with count 9, spindle 5 and ATC 5 become
// 0 while rotary 4 stays. Row names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyProfileLimitsTable,
    testing::Values(
        LimitCase{"WithinLimits", {2, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 1, 1, 1},
        LimitCase{"AtcAboveCount", {1, 1, 0, 1, 0}, {1, 1, 3, 1, 0}, {1, 0, 0, 0, 0}, 1, 1, 1},
        LimitCase{"NoUnitsOfAKind", {0, 1, 2, 0, 0}, {0, 1, 1, 0, 0}, {0, 1, 1, 0, 0}, 1, 1, 1},
        LimitCase{
            "NegativeSelections", {2, 1, -1, 1, 0}, {1, 1, -2, 1, 0}, {1, 1, -3, 1, 0}, 1, 1, 1},
        LimitCase{
            "SpindleIndexEqualToCount", {1, 1, 1, 1, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 1, 1, 1},
        LimitCase{"RotaryAboveCount", {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0}, {1, 1, 2, 1, 0}, 1, 1, 1},
        LimitCase{
            "CountsBeyondTheEntries", {9, 1, 5, 1, 0}, {9, 1, 5, 1, 0}, {9, 1, 4, 1, 4}, 1, 1, 1},
        LimitCase{
            "NativeBecomesNcCode", {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 1, 0, 1},
        LimitCase{
            "SharedCommandSetKept", {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 3, 2, 2},
        LimitCase{"NoNcCodeOffered", {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

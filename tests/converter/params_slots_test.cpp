// The parameter store by slot: where ids land, the stored form, and the bounds of the store.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "params.h"
#include "tolvex.h"

namespace {

using tolvex::kParamSlotCount;
using tolvex::param_get;
using tolvex::param_set;

// Copies all slots, so that a test can show that a call changed none of them and not just the one
// it aimed at.
std::array<int32_t, kParamSlotCount> store() {
    std::array<int32_t, kParamSlotCount> slots{};
    for (int32_t slot = 0; slot < kParamSlotCount; ++slot) {
        slots[slot] = param_get(slot);
    }
    return slots;
}

// 7384 is 2 * 3600 + 184, and both parts carry the sign. Id 32 uses slots 33 and 34, id 1025 slots
// 108 and 109.
TEST(ParamSlots, PairHoldsHoursAndSecondsWithTheSignOfTheValue) {
    TOLVEX_SetParameter(32, 7384);
    EXPECT_EQ(2, param_get(33));
    EXPECT_EQ(184, param_get(34));

    TOLVEX_SetParameter(32, -7384);
    EXPECT_EQ(-2, param_get(33));
    EXPECT_EQ(-184, param_get(34));

    TOLVEX_SetParameter(1025, 3601);
    EXPECT_EQ(1, param_get(108));
    EXPECT_EQ(1, param_get(109));
}

// INT_MAX hours times 3600 is far beyond an int, so the sum must be formed in a wider type and
// then clamped.
TEST(ParamSlots, PairSumIsHeldToTheIntRange) {
    param_set(33, INT_MAX);
    param_set(34, 3599);
    EXPECT_EQ(INT_MAX, TOLVEX_GetParameter(32));

    param_set(33, INT_MIN);
    param_set(34, -3599);
    EXPECT_EQ(INT_MIN, TOLVEX_GetParameter(32));
}

// The codes are not in numeric order: 20 is index 0, 10 is index 1 and 30 is index 2.
TEST(ParamSlots, SpeedCodeIsStoredAsItsIndex) {
    TOLVEX_SetParameter(1007, 30);
    EXPECT_EQ(2, param_get(75));
    TOLVEX_SetParameter(1007, 10);
    EXPECT_EQ(1, param_get(75));
    TOLVEX_SetParameter(1007, 20);
    EXPECT_EQ(0, param_get(75));
}

TEST(ParamSlots, SlotsNoIdReachesHoldTheirDefaults) {
    EXPECT_EQ(5893, param_get(0));
    EXPECT_EQ(1, param_get(47));
    EXPECT_EQ(250000, param_get(50));
    EXPECT_EQ(250000, param_get(51));
    EXPECT_EQ(1, param_get(81));
    EXPECT_EQ(7500, param_get(86));
    EXPECT_EQ(7500, param_get(87));
    EXPECT_EQ(0, param_get(46));
    EXPECT_EQ(0, param_get(511));
}

// One write to 3063 must reach two slots, as the id serves both as a diameter offset and as a
// tool's D number.
TEST(ParamSlots, IdsReachTheirSlots) {
    TOLVEX_SetParameter(3063, 77);  // D16, also the D number of tool T6
    TOLVEX_SetParameter(5001, 88);
    TOLVEX_SetParameter(4005, 99);

    EXPECT_EQ(77, param_get(tolvex::PARAM_TOOL_D_NUMBER_1 + 5));
    EXPECT_EQ(77, param_get(tolvex::PARAM_DIAMETER_OFFSET_1 + 15));
    EXPECT_EQ(88, param_get(451));
    EXPECT_EQ(99, param_get(tolvex::PARAM_POSITION_X));
}

TEST(ParamSlots, IdWithoutStorageWritesNoSlot) {
    const auto before = store();

    TOLVEX_SetParameter(1010, 5);

    EXPECT_EQ(before, store());
}

class SlotOutsideTheStore : public testing::TestWithParam<int32_t> {};

TEST_P(SlotOutsideTheStore, ReadsZeroAndIsNeverWritten) {
    const auto before = store();

    param_set(GetParam(), 4242);

    EXPECT_EQ(0, param_get(GetParam()));
    EXPECT_EQ(before, store());
}

// Taken modulo 65536, these all land at 512 or above: -1 becomes 65535, -512 becomes 65024 and
// INT_MIN + 600 becomes 600.
INSTANTIATE_TEST_SUITE_P(Slots, SlotOutsideTheStore,
                         testing::Values(512, 513, 0xFFFF, -1, -512, INT_MAX, INT_MIN + 600));

// 65536 + 74 wraps to slot 74, the one behind id 1006.
TEST(ParamSlots, SlotIndexIsTakenModulo65536) {
    param_set(65536 + 74, 5);

    EXPECT_EQ(5, param_get(74));
    EXPECT_EQ(5, TOLVEX_GetParameter(1006));
}

}  // namespace

// G and M codes at read time: the code byte each stores, the letter set it chooses, what
// passes silently, the cycles refused, and the later code of a group winning.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "blocks.h"
#include "error_codes.h"
#include "frame.h"
#include "gcode_tables.h"
#include "input.h"
#include "nc_block.h"
#include "pipeline.h"
#include "tokens.h"
#include "tolvex.h"

namespace {

using namespace tolvex;

// Negative, so it cannot be mistaken for one of the letter sets in the table, which run from 0 to
// 12.
constexpr int kUnchanged = -1;
constexpr int kProbeSet = 3;  // the letter set in force before the code

// The stored byte is not always the G number. A zero byte means that the block has no code of that
// group, so G00 is stored as 1, and G01 to G03 follow as 2 to 4.
struct GCase {
    int g;
    NcGroup group;
    int code;
    int letter_set;  // kUnchanged: the set stays kProbeSet
};

std::ostream& operator<<(std::ostream& out, const GCase& c) {
    return out << "G" << c.g;
}

class GTable : public testing::TestWithParam<GCase> {
protected:
    // Leaves the queue threshold at 1 for the next test, whatever the code under test did to it.
    void TearDown() override { nc_queue_set_threshold(1); }
};

// Checks every group byte and not only the expected one, so a code that also writes into a second
// group fails.
TEST_P(GTable, StoresItsCodeAndChoosesItsLetterSet) {
    nc_block block;
    nc_letter_set_select(kProbeSet);

    nc_g_code(block, GetParam().g);

    for (int group = 0; group < kNcGroupBytes; ++group) {
        EXPECT_EQ(group == GetParam().group ? GetParam().code : 0, block.modal[group])
            << "group " << group;
    }
    EXPECT_EQ(GetParam().letter_set == kUnchanged ? kProbeSet : GetParam().letter_set,
              nc_letter_set_kind());
}

// A stored byte has meaning only with its group: 4 is G03 in the motion group but G04 in the
// non-modal one. Straight moves and G53 choose set 1, arcs set 2, and the drilling cycles set 8,
// while G40, G49, G50 and the work offsets go back to set 0.
INSTANTIATE_TEST_SUITE_P(
    Codes, GTable,
    testing::Values(GCase{0, kGroupMotion, 1, 1}, GCase{1, kGroupMotion, 2, 1},
                    GCase{2, kGroupMotion, 3, 2}, GCase{3, kGroupMotion, 4, 2},
                    GCase{4, kGroupNonModal, 4, 3}, GCase{10, kGroupNonModal, 10, 9},
                    GCase{17, kGroupPlane, 17, kUnchanged}, GCase{18, kGroupPlane, 18, kUnchanged},
                    GCase{19, kGroupPlane, 19, kUnchanged}, GCase{20, kGroupUnits, 20, kUnchanged},
                    GCase{21, kGroupUnits, 21, kUnchanged}, GCase{28, kGroupNonModal, 28, 11},
                    GCase{39, kGroupNonModal, 39, 12}, GCase{40, kGroupCompensation, 40, 0},
                    GCase{41, kGroupCompensation, 41, 5}, GCase{42, kGroupCompensation, 42, 5},
                    GCase{43, kGroupLengthOffset, 43, 6}, GCase{44, kGroupLengthOffset, 44, 6},
                    GCase{49, kGroupLengthOffset, 49, 0}, GCase{50, kGroupScaling, 50, 0},
                    GCase{51, kGroupScaling, 51, 7}, GCase{53, kGroupNonModal, 53, 1},
                    GCase{54, kGroupWorkOffset, 54, 0}, GCase{57, kGroupWorkOffset, 57, 0},
                    GCase{59, kGroupWorkOffset, 59, 0}, GCase{73, kGroupCannedCycle, 73, 8},
                    GCase{80, kGroupCannedCycle, 80, kUnchanged},
                    GCase{81, kGroupCannedCycle, 81, 8}, GCase{82, kGroupCannedCycle, 82, 8},
                    GCase{83, kGroupCannedCycle, 83, 8}, GCase{85, kGroupCannedCycle, 85, 8},
                    GCase{86, kGroupCannedCycle, 86, 8}, GCase{89, kGroupCannedCycle, 89, 8},
                    GCase{90, kGroupDistance, 90, kUnchanged},
                    GCase{91, kGroupDistance, 91, kUnchanged}, GCase{92, kGroupNonModal, 92, 4},
                    GCase{98, kGroupReturnLevel, 98, kUnchanged},
                    GCase{99, kGroupReturnLevel, 99, kUnchanged}));

class GPassesSilently : public testing::TestWithParam<int> {};

TEST_P(GPassesSilently, RecordsNothing) {
    // The flag latches, so an error left by an earlier test would otherwise fail the status check
    // below.
    TOLVEX_ClearError();
    nc_block block;
    nc_letter_set_select(kProbeSet);

    // A result of 0 lets the block go on; the refused cycles return an error here instead.
    EXPECT_EQ(0, nc_g_code(block, GetParam()));

    EXPECT_EQ((std::array<uint8_t, kNcGroupBytes>{}), block.modal);
    EXPECT_EQ(kProbeSet, nc_letter_set_kind());
    EXPECT_EQ(0, TOLVEX_GetStatus() & STATUS_ERROR);
}

// The neighbours of the refused cycles among them.
INSTANTIATE_TEST_SUITE_P(Codes, GPassesSilently,
                         testing::Values(5, 9, 11, 16, 22, 27, 29, 38, 45, 48, 52, 60, 72, 75, 77,
                                         78, 79, 93, 97));

// Tapping and boring cycles that the converter does not carry out: the G word's result refuses
// the block, and nothing is recorded, so the motion mode and the cycle in force stay.
class GRefusedCycle : public testing::TestWithParam<int> {};

// The refusal is the returned value, with the block left untouched.
// WordsAfterARefusedCycleRaiseNoErrorOfTheirOwn shows the same refusal in a whole block, where it
// is recorded once and reads as 23.
TEST_P(GRefusedCycle, RefusesAndRecordsNothing) {
    nc_block block;
    nc_letter_set_select(kProbeSet);

    EXPECT_EQ(kNcErrorNotAccepted, nc_g_code(block, GetParam()));

    EXPECT_EQ((std::array<uint8_t, kNcGroupBytes>{}), block.modal);
    EXPECT_EQ(kProbeSet, nc_letter_set_kind());
}

INSTANTIATE_TEST_SUITE_P(Codes, GRefusedCycle, testing::Values(74, 76, 84, 87, 88));

struct MCase {
    int m;
    NcMFlag flag;
};

std::ostream& operator<<(std::ostream& out, const MCase& c) {
    return out << "M" << c.m;
}

class MTable : public testing::TestWithParam<MCase> {};

// Goes through all flags, so an M code that sets a second one fails.
TEST_P(MTable, SetsItsFlagOnly) {
    nc_block block;

    nc_m_code(block, GetParam().m);

    for (int f = 0; f < kMFlagCount; ++f) {
        EXPECT_EQ(f == GetParam().flag, block.m_flag(static_cast<NcMFlag>(f))) << "flag " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, MTable,
                         testing::Values(MCase{0, kMFlagStop}, MCase{1, kMFlagOptionalStop},
                                         MCase{2, kMFlagProgramEnd}, MCase{3, kMFlagSpindleOn},
                                         MCase{5, kMFlagSpindleOff}, MCase{6, kMFlagToolChange},
                                         MCase{12, kMFlagAux12}, MCase{13, kMFlagAux13},
                                         MCase{14, kMFlagAux14}, MCase{15, kMFlagAux15},
                                         MCase{16, kMFlagAux16}, MCase{17, kMFlagAux17},
                                         MCase{30, kMFlagEndRewind}, MCase{98, kMFlagSubprogram},
                                         MCase{99, kMFlagSubprogramEnd}));

class MPassesSilently : public testing::TestWithParam<int> {};

// Compares the whole flag array with zeros. The M word can still count as present in the block, as
// MWordSetsPresenceAndFlag shows for M07.
TEST_P(MPassesSilently, SetsNoFlag) {
    nc_block block;

    nc_m_code(block, GetParam());

    EXPECT_EQ((std::array<int32_t, kMFlagCount>{}), block.m_flags);
}

INSTANTIATE_TEST_SUITE_P(Codes, MPassesSilently, testing::Values(4, 7, 8, 11, 18, 29, 31, 97));

// Fixture for tests that read whole blocks from text or depend on the reader's state between
// codes.
class ModalCodes : public testing::Test {
protected:
    // This state lives outside nc_block and would carry over from one test to the next, so a new
    // block alone is not a fresh start.
    void SetUp() override {
        nc_token_reset();
        input_pushback_reset();
        nc_letter_set_select(0);
        nc_motion_mode_set(kMotionG00);
        // Called for its side effect: taking the flag also clears it.
        nc_take_drain_flag();
    }
    void TearDown() override { nc_queue_set_threshold(1); }

    // The result of nc_read_block is dropped; tests look at the returned block or at the recorded
    // errors.
    nc_block read(const char* text) {
        input_text_begin(text);
        nc_block block;
        nc_read_block(block);
        return block;
    }
};

// Each of the five groups appears twice in the text, and only the second code may remain: G90 then
// G91 leaves 91.
TEST_F(ModalCodes, LaterCodeOfAGroupWins) {
    const nc_block block = read("G01 G02 G90 G91 G54 G59 G17 G19 G43 G49\r");

    EXPECT_EQ(kMotionG02, block.code(kGroupMotion));
    EXPECT_EQ(91, block.code(kGroupDistance));
    EXPECT_EQ(59, block.code(kGroupWorkOffset));
    EXPECT_EQ(19, block.code(kGroupPlane));
    EXPECT_EQ(49, block.code(kGroupLengthOffset));
}

TEST_F(ModalCodes, LaterMotionCodeChoosesTheLetterSet) {
    nc_block block;

    nc_g_code(block, 1);
    nc_g_code(block, 2);

    EXPECT_EQ(kMotionG02, block.code(kGroupMotion));
    EXPECT_EQ(2, nc_letter_set_kind());
}

// An M code without a flag still marks the word as present, so the two are checked apart.
TEST_F(ModalCodes, MWordSetsPresenceAndFlag) {
    const nc_block other = read("M07\r");
    const nc_block spindle = read("M03\r");

    EXPECT_TRUE(other.has(kWordM));
    EXPECT_EQ((std::array<int32_t, kMFlagCount>{}), other.m_flags);
    EXPECT_TRUE(spindle.m_flag(kMFlagSpindleOn));
}

// A motion mode of 0 stands for none of G00 to G03 and leads to letter set 0.
struct CycleEndCase {
    int32_t motion_mode;
    int32_t letter_set;
};

std::ostream& operator<<(std::ostream& out, const CycleEndCase& c) {
    return out << "motion " << c.motion_mode;
}

class CycleEnd : public testing::TestWithParam<CycleEndCase> {};

// Set 8 belongs to the cycles, so G80 has to leave it, and the motion mode in force decides where
// to: set 1 for G00 and G01, set 2 for G02 and G03.
TEST_P(CycleEnd, G80LeavesTheCycleSetForTheMotionModes) {
    nc_motion_mode_set(GetParam().motion_mode);
    nc_letter_set_select(8);
    nc_block block;

    nc_g_code(block, 80);

    EXPECT_EQ(GetParam().letter_set, nc_letter_set_kind());
    // The mode is shared state and this suite has no TearDown, so it is put back here.
    nc_motion_mode_set(kMotionG00);
}

INSTANTIATE_TEST_SUITE_P(Modes, CycleEnd,
                         testing::Values(CycleEndCase{kMotionG00, 1}, CycleEndCase{kMotionG01, 1},
                                         CycleEndCase{kMotionG02, 2}, CycleEndCase{kMotionG03, 2},
                                         CycleEndCase{0, 0}));

// Set 5 was chosen by something other than a cycle, so ending a cycle must not take it away.
TEST_F(ModalCodes, G80OutsideACycleSetKeepsTheSet) {
    nc_letter_set_select(5);
    nc_block block;

    nc_g_code(block, 80);

    EXPECT_EQ(5, nc_letter_set_kind());
}

// Words may come in any order, so an X can be read before the G04 that gives it its meaning. The
// value 2500 moves to the dwell, and the X mark is cleared so that the block holds no X target as
// well.
TEST_F(ModalCodes, G04TakesAnXAlreadyRead) {
    nc_block block;
    block.x = 2500.0f;
    block.present[kWordX] = 1;

    nc_g_code(block, 4);

    EXPECT_FALSE(block.has(kWordX));
    EXPECT_TRUE(block.has(kWordDwellX));
    EXPECT_FLOAT_EQ(2500.0f, block.dwell_x);
}

// The flag can be taken once: the second call in a row finds it cleared.
TEST_F(ModalCodes, CompensationCodesSetTheDrainFlag) {
    nc_block block;

    nc_g_code(block, 40);
    EXPECT_TRUE(nc_take_drain_flag());
    EXPECT_FALSE(nc_take_drain_flag());

    nc_g_code(block, 40);
    // G42 after G40 in the same block withdraws the flag that G40 set, in line with the later code
    // of a group winning.
    nc_g_code(block, 42);
    EXPECT_FALSE(nc_take_drain_flag());
}

// The words after a refused cycle code are read by the letter set in force (the main table at
// a block's start, the cycle's set inside a cycle): the code's own error is the block's only one.
TEST_F(ModalCodes, WordsAfterARefusedCycleRaiseNoErrorOfTheirOwn) {
    for (const char* text : {"G84 X10. Y10. Z-5. R2. Q1. P100 K2 I1. J1. F100.\r",
                             "G76 X10. Y10. Z-5. R2. Q1. P100 K2 I1. J1. F100.\r"}) {
        // Set 0 is the state at a block's start, set 8 the one inside a cycle; both must accept
        // the words that follow.
        for (int32_t letter_set : {0, 8}) {
            // The first error stays until it is cleared, so without this the code read below could
            // come from the round before.
            error_clear();
            nc_letter_set_select(letter_set);
            // The count is compared as a difference, so its value at the start does not matter.
            const uint32_t errors = errors_recorded();

            const nc_block block = read(text);

            // Exactly one: the refused code itself. A word such as Q or K that raised its own
            // error would make it two.
            EXPECT_EQ(1u, errors_recorded() - errors) << text << " in set " << letter_set;
            EXPECT_EQ(23, TOLVEX_GetError()) << text << " in set " << letter_set;
            // Z stands after the refused code, so its presence shows that reading went on to the
            // words behind it.
            EXPECT_TRUE(block.has(kWordZ)) << text << " in set " << letter_set;
        }
    }
}

// Only 1 selects millimetres. The 2 shows that the value is compared with 1 and not just tested
// for being non-zero.
TEST_F(ModalCodes, UnitsFlag) {
    nc_units_set(0);
    EXPECT_FALSE(nc_units_is_mm());
    nc_units_set(2);
    EXPECT_FALSE(nc_units_is_mm());
    nc_units_set(1);
    EXPECT_TRUE(nc_units_is_mm());
}

}  // namespace

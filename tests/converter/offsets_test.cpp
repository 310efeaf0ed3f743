// Work offsets, G92 and the tool-length offset move the origin and never the tool: the move
// layer's machine position stays, and the NC position reads machine - origin.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "motion.h"
#include "move_layer.h"
#include "offsets.h"
#include "pen_layer.h"
#include "recording_callback.h"
#include "tolvex.h"

namespace {

using namespace tolvex;

// Each test starts from a full reset with an empty recording. Parameters outlive a test, so the
// fixture notes the earlier value of those it sets, and TearDown writes them back.
class Offsets : public testing::Test {
protected:
    void SetUp() override {
        // G92 writes the work offsets to their parameters: they get their values back too.
        for (int id = 3007; id <= 3042; ++id) {
            changed_.emplace_back(id, TOLVEX_GetParameter(id));
        }
        reset({});
    }

    void TearDown() override {
        // An id may have been noted more than once, and the oldest value must be written last. In
        // ModeFourLeavesA, 4008 is noted with its first value and then with 45000; going backwards
        // writes 45000 first and ends on the first value.
        for (auto it = changed_.rbegin(); it != changed_.rend(); ++it) {
            TOLVEX_SetParameter(it->first, it->second);
        }
        // The reset makes the converter start again from the restored parameters, so no origin or
        // position carries over to the next test.
        TOLVEX_Reset(2);
    }

    void set(int id, int value) {
        changed_.emplace_back(id, TOLVEX_GetParameter(id));
        TOLVEX_SetParameter(id, value);
    }

    // The parameters are set before the reset so that it starts from them. The recording is
    // cleared last, so commands sent by the reset itself do not count.
    void reset(std::initializer_list<std::pair<int, int>> parameters) {
        for (const auto& [id, value] : parameters) {
            set(id, value);
        }
        install_recording_callback();
        TOLVEX_Reset(2);
        clear_recording();
    }

    static void convert(const std::string& line) { TOLVEX_ExecConvert((line + "\r").c_str()); }

    static void expect_machine(int32_t x, int32_t y, int32_t z) {
        EXPECT_EQ(x, move_machine(kAxisX));
        EXPECT_EQ(y, move_machine(kAxisY));
        EXPECT_EQ(z, move_machine(kAxisZ));
    }

    // The NC position and the pen position both read machine - origin.
    static void expect_user(float x, float y, float z) {
        EXPECT_EQ(x, nc_position(kAxisX));
        EXPECT_EQ(y, nc_position(kAxisY));
        EXPECT_EQ(z, nc_position(kAxisZ));
        float pen_x = 0.0f;
        float pen_y = 0.0f;
        pen_get_xy(&pen_x, &pen_y);
        EXPECT_EQ(x, pen_x);
        EXPECT_EQ(y, pen_y);
        EXPECT_EQ(z, pen_get_z());
    }

private:
    std::vector<std::pair<int, int>> changed_;
};

// X5. is 5000 units. The tool stays where it is, so X reads 5000 - 10000 = -5000, Y 6000 + 2000 =
// 8000 and Z 7000 - 3000 = 4000.
TEST_F(Offsets, G10ChangesTheOriginAndKeepsTheTool) {
    convert("G00 X5. Y6. Z7.");

    convert("G10 L2 P1 X10. Y-2. Z3.");

    expect_machine(5000, 6000, 7000);
    EXPECT_EQ(10000, origin_get(kAxisX));
    EXPECT_EQ(-2000, origin_get(kAxisY));
    EXPECT_EQ(3000, origin_get(kAxisZ));
    expect_user(-5000.0f, 8000.0f, 4000.0f);
}

// P0 is the common offset and P4 belongs to G57, so the X origin is 2000 + 1000 = 3000.
TEST_F(Offsets, CommonOffsetAppliesToEverySet) {
    convert("G10 L2 P4 X1.");
    convert("G10 L2 P0 X2.");
    convert("G57");

    EXPECT_EQ(3000, origin_get(kAxisX));
    expect_user(-3000.0f, 0.0f, 0.0f);
}

// After the reset G54 is in force, so the value stored for G55 with P2 leaves the origin alone
// until G55 is selected.
TEST_F(Offsets, OffsetOfAnotherSetWaitsForItsSelection) {
    convert("G10 L2 P2 X10.");
    EXPECT_EQ(0, origin_get(kAxisX));

    convert("G55");
    EXPECT_EQ(10000, origin_get(kAxisX));
    expect_machine(0, 0, 0);
}

// The origin is solved from the wanted reading: X must read 1000 at machine 5000, which puts the
// origin at 4000.
TEST_F(Offsets, G92ReadsTheGivenValuesWhereTheToolIs) {
    convert("G00 X5. Y6. Z7.");

    convert("G92 X1. Y0. Z0.");

    expect_machine(5000, 6000, 7000);
    expect_user(1000.0f, 0.0f, 0.0f);
    EXPECT_EQ(4000, origin_get(kAxisX));
}

// G43 adds the length to the Z origin, so Z reads 7000 - 15000 = -8000. G44 subtracts it and gives
// 22000. It replaces the G43 offset; if the two added up, Z would read 7000 again.
TEST_F(Offsets, LengthOffsetsKeepTheTool) {
    reset({{3068, 15000}});
    convert("G00 Z7.");

    convert("G43 H1");
    expect_machine(0, 0, 7000);
    expect_user(0.0f, 0.0f, -8000.0f);

    convert("G44 H1");
    expect_machine(0, 0, 7000);
    expect_user(0.0f, 0.0f, 22000.0f);

    convert("G49");
    expect_machine(0, 0, 7000);
    expect_user(0.0f, 0.0f, 7000.0f);
}

// Parameter 4016 reads back the length in use. The value 2500 is stored for H3 alone, so finding
// it shows that the number came from the tool's entry.
TEST_F(Offsets, ToolsHNumberWithoutAnHWord) {
    reset({{3070, 2500}, {3079, 3}});  // H3 = 2.5 mm; T2 uses H3
    convert("T2 M06");

    convert("G43");

    EXPECT_EQ(2500, TOLVEX_GetParameter(4016));
    EXPECT_EQ(2500, origin_get(kAxisZ));
}

// Mode 4 reads the machine position from 4005 to 4007 and keeps the origin: X reads 7000 - 20000 =
// -13000. The position is taken over without sending a command.
TEST_F(Offsets, ModeFourTakesTheMachinePositionBehindTheOrigin) {
    reset({{3007, 20000}});

    set(4005, 7000);
    set(4006, -1000);
    set(4007, 30000);
    TOLVEX_Reset(4);

    expect_machine(7000, -1000, 30000);
    expect_user(-13000.0f, -1000.0f, 30000.0f);
    EXPECT_TRUE(recorded_commands().empty());
}

// The full reset took A from 4008. Mode 4 must ignore the 0 written since then, so A stays at
// 45000.
TEST_F(Offsets, ModeFourLeavesA) {
    reset({{4008, 45000}});
    set(4008, 0);

    TOLVEX_Reset(4);

    EXPECT_EQ(45000, move_machine(kAxisA));
    EXPECT_EQ(45000.0f, nc_position(kAxisA));
}

// With 1008 at 0, writing 2001 or 2003 moves the origin at once, without a reset.
TEST_F(Offsets, NativeOriginNotifierMovesThePenFrame) {
    reset({{1008, 0}});

    set(2001, 4000);
    set(2003, -1000);

    EXPECT_EQ(4000, origin_get(kAxisX));
    EXPECT_EQ(-1000, origin_get(kAxisZ));
    float pen_x = 0.0f;
    float pen_y = 0.0f;
    pen_get_xy(&pen_x, &pen_y);
    EXPECT_EQ(-4000.0f, pen_x);
    EXPECT_EQ(1000.0f, pen_get_z());
}

TEST_F(Offsets, WorkOffsetsWaitInNativeMode) {
    reset({{1008, 0}, {2001, 4000}});

    set(3007, 9000);

    EXPECT_EQ(4000, origin_get(kAxisX));
}

}  // namespace

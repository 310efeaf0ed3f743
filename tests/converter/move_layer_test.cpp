// The pen and move layers: speed records by move group, the speed limits, the Z levels of the
// pen states, dwell, the spindle in native mode, homing and the origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_layer.h"
#include "pen_layer.h"
#include "recording_callback.h"
#include "tolvex.h"
#include "z_levels.h"

namespace {

using namespace tolvex;
using Texts = std::vector<std::string>;

// After a full reset with the default parameters: XY speed and both travel speeds 7500
// (125 mm/s), Z speed 120 (the initial feed, 2 mm/s), the machine at 0, pen levels 0 and 50000.
class MoveLayer : public testing::Test {
protected:
    void SetUp() override {
        restore_state();
        reset();
    }
    void TearDown() override { restore_state(); }

    static void restore_state() {
        dwell_set(0);
        move_pen_state_set(kPenUp);
        pen_relative_set(0);
        for (int id : {1006, 1008, 3001, 3002, 4000, 4005, 4007, 5000, 5001}) {
            TOLVEX_SetParameter(id, default_value(id));
        }
    }

    static int default_value(int id) {
        switch (id) {
            case 1006:
                return 100;
            case 1008:
                return 1;
            case 5000:
            case 5001:
                return 7500;
            default:
                return 0;
        }
    }

    static void reset() {
        install_recording_callback();
        TOLVEX_Reset(2);
        clear_recording();
    }

    // The rapid of the NC moves: travel mode at the travel speed.
    static void rapid_xyz(int32_t x, int32_t y, int32_t z) {
        const int32_t feed = move_speed_z();
        move_mode_override_set(kModeTravel);
        move_speed_set_z(move_speed_z_travel());
        move_xyz(x, y, z);
        move_mode_override_set(kNoModeOverride);
        move_speed_set_z(feed);
    }
};

TEST_F(MoveLayer, FirstSegmentAfterResetSendsItsSpeed) {
    move_xyz(1000, 0, 0);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZEX1000;"}), recorded_commands());
}

TEST_F(MoveLayer, FeedMovesShareOneSpeedRecordUntilASpeedIsSet) {
    move_xyz(1000, 0, 0);
    move_xyz(2000, 0, -500);
    nc_emit_force(kForceZSpeed);
    move_xyz(3000, 0, -500);
    move_xyz(4000, 0, -500);

    EXPECT_EQ(
        (Texts{"!VZ2.000;", "!ZEX1000;", "!ZEX2000Z-500;", "!VZ2.000;", "!ZEX3000;", "!ZEX4000;"}),
        recorded_commands());
}

TEST_F(MoveLayer, RapidAndFeedEachSendTheirSpeed) {
    rapid_xyz(1000, 0, 0);
    move_xyz(2000, 0, 0);
    rapid_xyz(3000, 0, 0);
    rapid_xyz(4000, 0, 0);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEX1000;", "!VZ2.000;", "!ZEX2000;", "!VZ125.000;",
                     "!ZEX3000;", "!ZEX4000;"}),
              recorded_commands());
}

// Mode 4 belongs to neither group: the segment after it always sends its speed.
TEST_F(MoveLayer, KeepZMoveMakesTheNextSegmentSendItsSpeed) {
    move_xy(1000, 0, kPenKeepZ);
    move_xy(2000, 0, kPenKeepZ);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZE;", "!VZ125.000;", "!ZEX1000;", "!VZ2.000;", "!ZE;",
                     "!VZ125.000;", "!ZEX2000;"}),
              recorded_commands());
}

TEST_F(MoveLayer, SpeedRequestIsHeldToItsLimit) {
    move_speed_set_z(40000);
    move_speed_set_xy_travel(1000);

    EXPECT_EQ(7500, move_speed_z());
    EXPECT_EQ(1000, move_speed_xy_travel());
}

// Limits above 32767 must not wrap the 16-bit speeds to negative values.
TEST_F(MoveLayer, SpeedsStayInTheSixteenBitRange) {
    TOLVEX_SetParameter(5000, 40000);
    TOLVEX_SetParameter(5001, 40000);

    speed_limits_reload();

    EXPECT_EQ(32767, move_speed_xy());
    EXPECT_EQ(32767, move_speed_z());
    EXPECT_EQ(32767, move_speed_xy_travel());
    EXPECT_EQ(32767, move_speed_z_travel());
    move_speed_set_z(-40000);
    EXPECT_EQ(-32768, move_speed_z());
}

TEST_F(MoveLayer, MoveZToTheSameZEmitsNothing) {
    move_z(0);
    EXPECT_TRUE(recorded_commands().empty());

    move_z(5000);
    move_z(5000);
    move_z(1000);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEZ5000;", "!VZ2.000;", "!ZEZ1000;"}), recorded_commands());
    EXPECT_FLOAT_EQ(1000.0f, pen_get_z());
}

// The tool rises to the pen-up level first and travels at that height: a combined segment
// would drag it up a ramp through the work.
TEST_F(MoveLayer, PenUpMoveRisesBeforeItTravels) {
    move_xy(1000, 2000, kPenUp);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEZ50000;", "!ZEX1000Y2000;"}), recorded_commands());
    EXPECT_EQ(50000, move_machine(kAxisZ));
    EXPECT_FLOAT_EQ(50000.0f, pen_get_z());
}

// Up, down, up again: every pen-up move after a stroke lifts first, then travels, and the
// next stroke lowers at its start; a pen-up move already at the level only travels.
TEST_F(MoveLayer, PenUpAfterAStrokeLiftsThenTravelsThenLowers) {
    move_xy(0, 0, kPenUp);
    move_xy(1000, 0, kPenUp);
    clear_recording();

    move_xy(2000, 0, kPenDown);
    move_xy(5000, 0, kPenUp);
    move_xy(6000, 0, kPenDown);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZEZ0;", "!ZEX2000;", "!VZ125.000;", "!ZEZ50000;", "!ZEX5000;",
                     "!VZ2.000;", "!ZEZ0;", "!ZEX6000;"}),
              recorded_commands());
}

TEST_F(MoveLayer, PenDownMoveStartsWithAZSegment) {
    move_xy(0, 0, kPenUp);
    clear_recording();

    move_xy(1000, 2000, kPenDown);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZEZ0;", "!ZEX1000Y2000;"}), recorded_commands());
}

TEST_F(MoveLayer, AfterTheZLevelsCommandEveryPenMoveStartsWithAZSegment) {
    move_pen_state_set(kPenKeepZ);

    move_xy(1000, 0, kPenUp);
    move_xy(2000, 0, kPenUp);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEZ50000;", "!ZEX1000;", "!VZ2.000;", "!ZE;", "!VZ125.000;",
                     "!ZEX2000;"}),
              recorded_commands());
}

TEST_F(MoveLayer, DwellComesBeforeBothSegmentsOfAPenDownMove) {
    dwell_set(250);

    move_xy(1000, 0, kPenDown);
    move_xyz(2000, 0, 0);

    EXPECT_EQ(
        (Texts{"!SL250;", "!VZ2.000;", "!ZE;", "!SL250;", "!ZEX1000;", "!SL250;", "!ZEX2000;"}),
        recorded_commands());
}

TEST_F(MoveLayer, RelativeTargetIsHeldToTheTwentyThreeBitRange) {
    pen_relative_set(0xFF);
    pen_set_xy(8000000.0f, 0.0f);
    pen_move3_to(1000000.0f, 0.0f, 0.0f);
    pen_set_xy(-8000000.0f, 0.0f);
    pen_move3_to(-1000000.0f, 0.0f, 0.0f);
    pen_set_xy(8000000.0f, 0.0f);
    pen_move3_to(388608.0f, 0.0f, 0.0f);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZEX8388607;", "!ZEX-8388608;", "!ZEX8388608;"}),
              recorded_commands());
}

TEST_F(MoveLayer, PenMovesCarryTheOrigin) {
    TOLVEX_SetParameter(3001, 10000);
    reset();

    pen_move3(1000.0f, 0.0f, -500.0f);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZEX11000Z-500;"}), recorded_commands());
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_FLOAT_EQ(1000.0f, x);
}

TEST_F(MoveLayer, ResetStartsFromThePositionParameters) {
    TOLVEX_SetParameter(3001, 1000);
    TOLVEX_SetParameter(4005, 5000);
    TOLVEX_SetParameter(4007, -2000);
    reset();

    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_FLOAT_EQ(4000.0f, x);
    EXPECT_FLOAT_EQ(-2000.0f, pen_get_z());
    EXPECT_EQ(5000, move_machine(kAxisX));

    pen_move3(4000.0f, 0.0f, -2000.0f);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZE;"}), recorded_commands());
}

// Pen up sets the travel override, so a following 3-axis move belongs to the travel group.
TEST_F(MoveLayer, PenUpMoveLeavesTheTravelOverride) {
    pen_move(1000.0f, 0.0f, kPenUp);
    move_xyz(2000, 0, 50000);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEZ50000;", "!ZEX1000;", "!ZEX2000;"}), recorded_commands());
}

// A pen target beyond the work area (parameters 20-23 and 26-29: X and Y -500 to 500 mm, Z up to
// 50 mm by default) goes to the machine as it is, in machine coordinates, and becomes the pen's
// position: what the machine does at its limits is its own affair.
TEST_F(MoveLayer, PenTargetsPastTheWorkAreaReachTheMachine) {
    TOLVEX_SetParameter(3001, 10000);
    reset();

    pen_move3(600000.0f, -700000.0f, 90000.0f);
    pen_move3(-800000.0f, 0.0f, -600000.0f);

    EXPECT_EQ((Texts{"!VZ2.000;", "!ZEX610000Y-700000Z90000;", "!ZEX-790000Y0Z-600000;"}),
              recorded_commands());
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    EXPECT_FLOAT_EQ(-800000.0f, x);
    EXPECT_FLOAT_EQ(-600000.0f, pen_get_z());
}

TEST_F(MoveLayer, HomeRaisesStopsTheSpindleAndTravels) {
    move_xyz(1000, 2000, -3000);
    clear_recording();

    move_home(0, 0);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEZ50000;", "!MC0;", "!VZ2.000;", "!ZE;", "!VZ125.000;",
                     "!ZEX0Y0;"}),
              recorded_commands());
    EXPECT_EQ(0, TOLVEX_GetParameter(1006));
    EXPECT_EQ(7500, move_speed_xy());
}

struct HomeOriginCase {
    int origin_x;
    int origin_y;
    std::string last;
};

class HomeOrigin : public MoveLayer, public testing::WithParamInterface<HomeOriginCase> {};

TEST_P(HomeOrigin, GoesToTheOriginOnlyInsideTheLimits) {
    TOLVEX_SetParameter(3001, GetParam().origin_x);
    TOLVEX_SetParameter(3002, GetParam().origin_y);
    reset();

    move_home_origin();

    ASSERT_FALSE(recorded_commands().empty());
    EXPECT_EQ(GetParam().last, recorded_commands().back());
}

INSTANTIATE_TEST_SUITE_P(Origins, HomeOrigin,
                         testing::Values(HomeOriginCase{10000, 20000, "!ZEX10000Y20000;"},
                                         HomeOriginCase{500000, -500000, "!ZEX500000Y-500000;"},
                                         HomeOriginCase{500001, 20000, "!ZE;"},
                                         HomeOriginCase{10000, -500001, "!ZE;"}));

// In native mode (input language 0) a move switches the spindle on; in NC mode, whatever the
// language number, it does not.
struct SpindleCase {
    int language;
    Texts texts;
};

class SpindleOnMove : public MoveLayer, public testing::WithParamInterface<SpindleCase> {};

TEST_P(SpindleOnMove, OnlyNativeTextStartsTheSpindle) {
    TOLVEX_SetParameter(1008, GetParam().language);
    reset();

    TOLVEX_SetParameter(4000, 1);  // spindle control off: a running spindle stops
    move_xyz(1000, 0, 0);
    TOLVEX_SetParameter(4000, 0);
    move_xyz(2000, 0, 0);

    EXPECT_EQ(GetParam().texts, recorded_commands());
}

INSTANTIATE_TEST_SUITE_P(Languages, SpindleOnMove,
                         testing::Values(SpindleCase{0,
                                                     {"!MC0;", "!VZ2.000;", "!ZEX1000;",
                                                      "!RD100;!MC1;", "!ZEX2000;"}},
                                         SpindleCase{1, {"!VZ2.000;", "!ZEX1000;", "!ZEX2000;"}},
                                         SpindleCase{2, {"!VZ2.000;", "!ZEX1000;", "!ZEX2000;"}}));

TEST_F(MoveLayer, NativeHomeStartsTheSpindleOnlyAfterwards) {
    TOLVEX_SetParameter(1008, 0);
    reset();

    move_home(1000, 2000);
    move_xyz(1000, 2000, 0);

    EXPECT_EQ((Texts{"!VZ125.000;", "!ZEZ50000;", "!MC0;", "!VZ2.000;", "!ZE;", "!VZ125.000;",
                     "!ZEX1000Y2000;", "!RD100;!MC1;", "!VZ2.000;", "!ZEZ0;"}),
              recorded_commands());
}

}  // namespace

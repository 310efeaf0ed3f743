#include <cmath>

#include <gtest/gtest.h>

#include "tests/machine/SimTestSupport.h"

namespace {

constexpr double kEps = 1e-9;

// A move of 10 mm along X at 600 mm/min covers 1 mm per 100 ms tick and lands on the target
// exactly on the tenth; the distance to go follows it. A resolution of 0 or below moves on the
// default step instead of giving positions that are not numbers.
class SimStepTest : public SimMachineTest, public ::testing::WithParamInterface<double> {};

TEST_P(SimStepTest, TenMillimetresAtSixHundredTakeTenTicksOfOneMillimetre) {
    m_profile.vReso = {GetParam(), GetParam(), 0.01};
    ASSERT_EQ(Initialize(), 0);
    const CCGSimBase::Six start = Position();
    m_sim->SetMoveSpeed(600.0);
    ASSERT_EQ(m_sim->JogTo(start[0] + 10.0, start[1], start[2], 0, 0, 0), 0);
    for (int tick = 1; tick <= 10; ++tick) {
        Ticks(1);
        MachineStatus status;
        ASSERT_EQ(m_sim->PollStatus(&status, kMachine), 0);
        EXPECT_NEAR(status.x, start[0] + tick, kEps) << "tick " << tick;
        EXPECT_NEAR(status.y, start[1], kEps);
        EXPECT_NEAR(status.lengths[0], 10.0 - tick, kEps) << "tick " << tick;
        const bool arrived = tick == 10;
        EXPECT_EQ(Motion().moving, arrived ? 0 : 1) << "tick " << tick;
        EXPECT_EQ(status.feedSpeed, arrived ? 0.0 : 600.0) << "tick " << tick;
        EXPECT_EQ(status.stateFlags[5], arrived ? 1 : 0) << "tick " << tick;
    }
    Ticks(3);
    EXPECT_NEAR(Position()[0], start[0] + 10.0, kEps);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SimStepTest, ::testing::Values(0.01, 0.0, -0.5));

// Four queued moves walk a square; every tick's report in each coordinate system is the
// machine position less that system's offset (G54 to G59 also less the common offset EXOFS).
TEST_F(SimMachineTest, TheQueueWalksASquareReportedByCoordinateSystem) {
    ASSERT_EQ(Initialize(), 0);
    m_settings.vaBasePointXYZ[0] = {2.0, 3.0, 4.0};     // native user origin
    m_settings.vaBasePointXYZ[1] = {1.0, 1.0, 0.0};     // EXOFS
    m_settings.vaBasePointXYZ[2] = {5.0, 6.0, -1.0};    // G54
    m_settings.vaBasePointXYZ[7] = {-5.0, -6.0, -7.0};  // G59
    const CCGSimBase::Six start = Position();
    const double z = start[2];
    const double corners[][2] = {{20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}, {0.0, 0.0}};
    for (const auto& corner : corners) {
        m_sim->QueueMove(corner[0], corner[1], z, 0, 0, 0);
    }
    const struct {
        int coordSys;
        Triple offset;
    } systems[] = {
        {kMachine, {0, 0, 0}}, {1, {2, 3, 4}},    {2, {1, 1, 0}},
        {3, {6.0, 7.0, -1.0}}, {8, {-4, -5, -7}}, {4, {1, 1, 0}},
    };
    std::size_t nextCorner = 0;
    int ticks = 0;
    do {
        Ticks(1);
        ++ticks;
        const CCGSimBase::Six p = Position();
        const bool onEdge = (std::fabs(p[0]) < kEps || std::fabs(p[0] - 20.0) < kEps ||
                             std::fabs(p[1]) < kEps || std::fabs(p[1] - 20.0) < kEps) &&
                            p[0] > -kEps && p[0] < 20.0 + kEps && p[1] > -kEps &&
                            p[1] < 20.0 + kEps;
        EXPECT_TRUE(onEdge) << p[0] << ", " << p[1];
        EXPECT_NEAR(p[2], z, kEps);
        if (nextCorner < std::size(corners) && std::fabs(p[0] - corners[nextCorner][0]) < kEps &&
            std::fabs(p[1] - corners[nextCorner][1]) < kEps) {
            ++nextCorner;
        }
        for (const auto& system : systems) {
            MachineStatus status;
            ASSERT_EQ(m_sim->PollStatus(&status, system.coordSys), 0);
            EXPECT_NEAR(status.x, p[0] - system.offset[0], kEps) << system.coordSys;
            EXPECT_NEAR(status.y, p[1] - system.offset[1], kEps) << system.coordSys;
            EXPECT_NEAR(status.z, p[2] - system.offset[2], kEps) << system.coordSys;
        }
    } while (Motion().moving && ticks < 100);
    EXPECT_EQ(nextCorner, std::size(corners));
    // 80 mm at 3000 mm/min: 5 mm per tick.
    EXPECT_EQ(ticks, 16);
}

// A target outside the work area (or the rotary unit's range) is shortened along the move's
// direction to the first limit it crosses; a target on a limit is kept. Without a rotary unit
// the rotary axes stay where they are.
TEST_F(SimMachineTest, TargetsOutsideTheWorkAreaAreClippedAlongTheMove) {
    const struct Case {
        int rotaryUnit;
        CCGSimBase::Six from;
        CCGSimBase::Six to;
        CCGSimBase::Six reached;
    } cases[] = {
        {1, {0, 0, 0, 0, 0, 0}, {700, 0, 0, 0, 0, 0}, {650, 0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0}, {1300, 200, 0, 0, 0, 0}, {650, 100, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0}, {650, -400, 155, 0, 0, 0}, {650, -400, 155, 0, 0, 0}},
        {1, {0, 0, 145, 0, 0, 0}, {100, 0, -455, 0, 0, 0}, {50, 0, -155, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 720, 0, 0}, {0, 0, 0, 360, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0}, {20, 0, 0, 720, 0, 0}, {10, 0, 0, 360, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0}, {10, 0, 0, 90, 0, 0}, {10, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Construct();
        ASSERT_EQ(Initialize(), 0);
        PlaceAt(c.from[0], c.from[1], c.from[2]);
        m_settings.nRotAxis = c.rotaryUnit;
        ASSERT_EQ(m_sim->JogTo(c.to[0], c.to[1], c.to[2], c.to[3], c.to[4], c.to[5]), 0)
            << c.to[0] << " " << c.to[3];
        TicksUntilStill();
        const CCGSimBase::Six p = Position();
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_NEAR(p[k], c.reached[k], 1e-6)
                << "axis " << k << " of target " << c.to[0] << ", " << c.to[1] << ", " << c.to[2];
        }
    }
}

// The displayed spindle speed follows the kept speed and the override; the speed is clamped
// to the unit and stepped, a step of 0 being the default step of 100.
TEST_F(SimMachineTest, SpindleSpeedIsClampedSteppedAndShownWithTheOverride) {
    const struct {
        int step;
        int override;
        int asked;
        int kept;
    } cases[] = {
        {100, 100, 3000, 5000}, {100, 100, 12345, 12300}, {100, 100, 60000, 50000},
        {0, 100, 12345, 12300}, {-5, 50, 12345, 12300},   {250, 33, 10999, 10750},
    };
    for (const auto& c : cases) {
        m_profile.spindleProfiles[0].nMinRev = 5000;
        m_profile.spindleProfiles[0].nMaxRev = 50000;
        m_profile.spindleProfiles[0].nRevReso = c.step;
        Construct();
        ASSERT_EQ(Initialize(), 0);
        m_sim->SetSpindleOverride(c.override);
        m_sim->SetSpindleSpeed(c.asked);
        int rpm = 0;
        m_sim->GetSpindleSpeed(rpm);
        EXPECT_EQ(rpm, c.kept) << c.asked << " step " << c.step;
        MachineStatus status;
        ASSERT_EQ(m_sim->PollStatus(&status, kMachine), 0);
        EXPECT_EQ(status.spindleSpeed, c.kept * c.override / 100) << c.asked;
    }
}

// Pausing freezes the move, resuming goes on to the same target, and a stop empties the
// queue and stops the spindle on the next tick.
TEST_F(SimMachineTest, PauseFreezesResumeContinuesAndStopEmptiesTheQueue) {
    ASSERT_EQ(Initialize(), 0);
    const CCGSimBase::Six start = Position();
    m_sim->SetMoveSpeed(600.0);
    m_sim->SetSpindle(1);
    ASSERT_EQ(m_sim->JogTo(start[0] + 10.0, start[1], start[2], 0, 0, 0), 0);
    Ticks(3);
    m_sim->Pause();
    Ticks(5);
    EXPECT_NEAR(Position()[0], start[0] + 3.0, kEps);
    EXPECT_EQ(Motion().paused, 1);
    m_sim->Resume();
    Ticks(2);
    EXPECT_NEAR(Position()[0], start[0] + 5.0, kEps);

    m_sim->StopMovement();
    Ticks(1);
    const double stoppedAt = Position()[0];
    Ticks(10);
    EXPECT_NEAR(Position()[0], stoppedAt, kEps);
    EXPECT_EQ(Motion().moving, 0);
    MachineStatus status;
    ASSERT_EQ(m_sim->PollStatus(&status, kMachine), 0);
    // Idle: the jog step's feed of 0.5 is what the panel shows as 0.
    EXPECT_LT(status.feedSpeed, 1.0);
    m_sim->Pause();
    EXPECT_EQ(m_sim->JogTo(0, 0, start[2], 0, 0, 0), 5);
}

// Destroying the machine while its worker moves ends the worker within one tick, whether or
// not it was ever initialised.
TEST_F(SimMachineTest, DestroyingTheMachineMidMoveEndsTheWorkerWithinATick) {
    for (const bool initialise : {true, false}) {
        Construct();
        if (initialise) {
            ASSERT_EQ(Initialize(), 0);
            m_sim->SetMoveSpeed(600.0);
            ASSERT_EQ(m_sim->JogTo(100.0, 0, 0, 0, 0, 0), 0);
            Ticks(2);
            ASSERT_EQ(Motion().moving, 1);
        }
        const std::int64_t before = m_clock.NowMs();
        m_sim.reset();
        EXPECT_LE(m_clock.NowMs() - before, 2 * CCGSimBase::kTickMs);
    }
}

// Moves shorter than a tick's step run at their speed: a reached target hands the rest of the
// tick to the next. Twenty queued moves of 1 mm at 3000 mm/min (5 mm a tick) take four ticks.
TEST_F(SimMachineTest, ShortQueuedMovesRunAtTheirSpeedNotOneATick) {
    ASSERT_EQ(Initialize(), 0);
    PlaceAt(0, 0, 0);
    m_sim->SetAbsoluteMode(0);
    for (int move = 0; move < 20; ++move) {
        m_sim->QueueMove(1.0, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(TicksUntilStill(), 4);
    EXPECT_NEAR(Position()[0], 20.0, 1e-9);
}

}  // namespace

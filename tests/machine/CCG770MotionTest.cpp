/*
 * Checks how movement and spindle calls turn into requests. Targets in units and degrees become
 * counts, and the tests compare the payloads recorded by the emulator, and at times its position,
 * with hand-worked words. The fixture starts from a fixed position and fixed base points, and
 * tests that loop over cases set up or clear state again between them. The status record decides
 * whether a jog is allowed, and a failed exchange has to reach the caller as 8.
 */
#include <array>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "tests/machine/MachineTestSupport.h"

namespace {

using Counts = std::array<std::int32_t, 4>;

// Codes under which the emulator records the requests. MoveToPosition and MoveAbsolute go out as
// the first, JogTo and RoundRotaryPosition as the second.
constexpr int kMove = 14;
constexpr int kJog = 15;
constexpr int kStop = 16;

// Asks the emulator itself, so a check shows where the machine went and not what the status record
// believes.
Counts EmulatedPosition(const char* printer) {
    Counts c{};
    kt316emu_get_position(printer, c.data());
    return c;
}

// The payloads of every request of a code, in order.
std::vector<Bytes> Payloads(int code) {
    std::vector<Bytes> payloads;
    Kt316EmuRequest r;
    for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
        if (r.code == code) {
            payloads.emplace_back(r.payload, r.payload + r.size);
        }
    }
    return payloads;
}

class MotionTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        // In counts, 1000 to the unit: X 50.0, Y 60.0, Z -30.0, with the tool down so that a lift
        // is visible.
        const Counts start{50000, 60000, -30000, 0};
        ASSERT_EQ(kt316emu_set_position(Printer(), start.data()), 1);
        // G54 lies relative to EXOFS.
        m_settings.vaBasePointXYZ[1] = {1.0, 2.0, -1.0};
        // Adding the two offsets gives the targets used below: X 1 + 10 = 11, Y 2 + 20 = 22 and Z
        // -1 - 5 = -6, so 11000, 22000 and -6000 counts.
        m_settings.vaBasePointXYZ[2] = {10.0, 20.0, -5.0};
        m_settings.vaBasePointABC[2] = {90.0, 0.0, 0.0};
    }
};

TEST_F(MotionTest, NamedPositionLiftsZCrossesAtZeroAndLowers) {
    // Flags 7 is X (1), Y (2) and Z (4). Z rises from -30000 to 0 before X and Y change, and goes
    // down to -6000 only above the target, so the tool does not cross the work while lowered.
    EXPECT_EQ(m_machine.MoveToPosition(3, 7), 0);

    EXPECT_EQ(Payloads(kMove), (std::vector<Bytes>{
                                   LeWords({50000, 60000, 0, 0, 3000, 0}),
                                   LeWords({11000, 22000, 0, 0, 3000, 0}),
                                   LeWords({11000, 22000, -6000, 0, 3000, 0}),
                               }));
    EXPECT_EQ(EmulatedPosition(Printer()), (Counts{11000, 22000, -6000, 0}));
}

// Axis flags: Z alone is one move; A goes across with X and Y; without Z it stays up.
TEST_F(MotionTest, NamedPositionMovesOnlyTheFlaggedAxes) {
    struct Case {
        int flags;
        std::vector<Bytes> moves;
    };
    const Case cases[] = {
        {4, {LeWords({50000, 60000, -6000, 0, 3000, 0})}},
        {1 | 8,
         {LeWords({50000, 60000, 0, 0, 3000, 0}), LeWords({11000, 60000, 0, 90000, 3000, 0})}},
    };
    for (const Case& c : cases) {
        const Counts start{50000, 60000, -30000, 0};
        // Each case moves the machine, so the next needs the start position back for its kept
        // axes, such as Y 60000 with flags 1 | 8.
        ASSERT_EQ(kt316emu_set_position(Printer(), start.data()), 1);
        kt316emu_clear_records();
        EXPECT_EQ(m_machine.MoveToPosition(3, c.flags), 0);
        EXPECT_EQ(Payloads(kMove), c.moves) << "flags " << c.flags;
    }
}

TEST_F(MotionTest, AStopBetweenTheStepsEndsTheNamedMove) {
    bool stopped = false;
    PanelTimers panel(m_machine, m_status, [&] {
        // Fires once, as soon as the lift has been requested. The flag keeps later ticks from
        // sending more stops.
        if (!stopped && CountRequests(kMove) == 1) {
            stopped = true;
            m_machine.StopMovementOnce();
        }
    });

    // A stop by the operator is no failure, so the result is 0 although the target was not
    // reached; X stays at 50000 because the crossing never began.
    EXPECT_EQ(m_machine.MoveToPosition(3, 7), 0);

    EXPECT_TRUE(stopped);
    EXPECT_EQ(CountRequests(kMove), 1);
    EXPECT_EQ(CountRequests(kStop), 1);
    EXPECT_EQ(EmulatedPosition(Printer())[0], 50000);
}

TEST_F(MotionTest, UnnamedPositionTypesDoNothing) {
    for (const int type : {0, 11, -1}) {
        // An unknown type is answered like a success, without any request, so the caller cannot
        // tell it by the result.
        EXPECT_EQ(m_machine.MoveToPosition(type, 7), 0);
    }
    EXPECT_TRUE(RequestCodes().empty());
}

// X and Y below 0 and Z above 0 are held at 0, as with X -5.0 or Z 3.0. A is not held: -3.0 goes
// out as -3000. The speed loses its fraction, 1200.9 becoming 1200.
TEST_F(MotionTest, JogTargetsAreHeldInsideTheMachinesArea) {
    struct Case {
        std::array<double, 4> target;
        Bytes words;
    };
    const Case cases[] = {
        {{-5.0, 10.0, 3.0, 0.0}, LeWords({0, 10000, 0, 0, 1200, 0})},
        {{20.0, -0.5, -4.0, 12.5}, LeWords({20000, 0, -4000, 12500, 1200, 0})},
        {{4.35, 7.0, -0.001, -3.0}, LeWords({4350, 7000, -1, -3000, 1200, 0})},
    };
    m_machine.SetMoveSpeed(1200.9);
    for (const Case& c : cases) {
        kt316emu_clear_records();
        const auto& t = c.target;
        EXPECT_EQ(m_machine.JogTo(t[0], t[1], t[2], t[3], 0.0, 0.0), 0);
        EXPECT_EQ(LastPayload(kJog), c.words);
        // Needed before the next case, as JogTo refuses with 4 while the machine is moving.
        m_machine.WaitWhileMoving();
    }
}

TEST_F(MotionTest, JogIsRefusedWhileTheRecordShowsTheMachineBusy) {
    struct Case {
        const char* name;
        std::function<void(MachineStatus&)> state;
        int result;
    };
    const Case cases[] = {
        {"moving", [](MachineStatus& s) { s.moving = 1; }, 4},
        {"paused", [](MachineStatus& s) { s.paused = 1; }, 5},
        {"error", [](MachineStatus& s) { s.stateFlags[8] = 1; }, 6},
    };
    for (const Case& c : cases) {
        // Starts from a blank record so that a case shows the effect of its own flag alone.
        m_status = MachineStatus{};
        c.state(m_status);
        EXPECT_EQ(m_machine.JogTo(1.0, 1.0, -1.0, 0.0, 0.0, 0.0), c.result) << c.name;
    }
    EXPECT_EQ(CountRequests(kJog), 0);
}

// A on the 0.1-degree grid, in counts of the profile's rotary resolution.
TEST_F(MotionTest, RotaryPositionIsRoundedOntoTheTenthDegreeGrid) {
    // Worked example: 12340 counts at 0.001 degrees are 12.34, which rounds to 12.3 and gives
    // 12300. At 0.01 degrees the same angle is 1234 counts and becomes 1230. 12500 is 12.5,
    // already on the grid, so no jog is sent.
    struct Case {
        double degreesPerCount;
        std::int32_t counts;
        int jogs;
        std::int32_t word;
    };
    const Case cases[] = {
        {0.001, 12340, 1, 12300},
        {0.01, 1234, 1, 1230},
        {0.001, -12340, 1, -12300},
        {0.001, 12500, 0, 0},
    };
    for (const Case& c : cases) {
        m_profile.rotAxisProfiles[0].dResoCC = c.degreesPerCount;
        const Counts at{1000, 2000, -3000, c.counts};
        ASSERT_EQ(kt316emu_set_position(Printer(), at.data()), 1);
        kt316emu_clear_records();
        EXPECT_EQ(m_machine.RoundRotaryPosition(), 0);
        ASSERT_EQ(CountRequests(kJog), c.jogs) << c.counts;
        if (c.jogs) {
            // X, Y and Z repeat the present position, so the jog turns A alone.
            EXPECT_EQ(LastPayload(kJog), LeWords({1000, 2000, -3000, c.word, 600, 0}));
        }
    }
}

TEST_F(MotionTest, MoveTargetsBecomeCountsOfTheirCoordinateSystem) {
    m_machine.SetMoveSpeed(900.0);
    EXPECT_EQ(m_machine.MoveAbsolute(4.35, -2.0, -1.25, 10.0, 0.0, 0.0, 1), 0);
    // System 1 takes 100 counts to the unit and system 3 takes 1000, while A keeps 1000 to the
    // degree. In double arithmetic 4.35 * 100 falls just below 435, so cutting off the fraction
    // would give 434.
    EXPECT_EQ(LastPayload(kMove), LeWords({435, -200, -125, 10000, 900, 1}));
    EXPECT_EQ(m_machine.MoveAbsolute(4.35, 2.0, -1.25, 0.0, 0.0, 0.0, 3), 0);
    EXPECT_EQ(LastPayload(kMove), LeWords({4350, 2000, -1250, 0, 900, 2}));
}

// Spindle on with speed control: the speed first, then the run; off is one stop request.
TEST_F(MotionTest, SpindleRequestsFollowTheSpeedControl) {
    // Speeds go out in steps of 100, so 12345 is sent as 12300.
    m_machine.SetSpindleSpeed(12345);
    kt316emu_clear_records();
    EXPECT_EQ(m_machine.SetSpindle(1), 0);
    EXPECT_EQ(Payloads(11), (std::vector<Bytes>{LeWords({2, 12300}), LeWords({1, 12300})}));
    kt316emu_clear_records();
    EXPECT_EQ(m_machine.SetSpindle(0), 0);
    EXPECT_EQ(Payloads(11), (std::vector<Bytes>{LeWords({0, 0})}));
}

// Every operation whose exchange fails tells its caller.
TEST_F(MotionTest, OperationsReportAFailedExchange) {
    // JogTo first: once the lost machine is recorded, the record's error refuses it with 6.
    const std::pair<const char*, std::function<int()>> operations[] = {
        {"JogTo", [this] { return m_machine.JogTo(1.0, 1.0, -1.0, 0.0, 0.0, 0.0); }},
        {"Resume", [this] { return m_machine.Resume(); }},
        {"Pause", [this] { return m_machine.Pause(); }},
        {"StopMovementOnce", [this] { return m_machine.StopMovementOnce(); }},
        {"StopMovement", [this] { return m_machine.StopMovement(); }},
        {"SetCutOverride", [this] { return m_machine.SetCutOverride(50); }},
        {"SetSpindle", [this] { return m_machine.SetSpindle(1); }},
        {"MoveAbsolute", [this] { return m_machine.MoveAbsolute(1.0, 1.0, -1.0, 0, 0, 0, 10); }},
        {"MoveToPosition", [this] { return m_machine.MoveToPosition(3, 7); }},
        {"ReturnToWork", [this] { return m_machine.ReturnToWork(); }},
    };
    // Set once for the whole list: the first call of JogTo loses the machine, and it stays lost
    // for the operations after it.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1), 1);
    for (const auto& [name, operation] : operations) {
        EXPECT_EQ(operation(), 8) << name;
    }
    EXPECT_EQ(m_machine.StopWaiting(), 1);
}

}  // namespace

#include <cmath>

#include <gtest/gtest.h>

#include <QTimer>

#include "machine/CCG770Sim.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"

namespace {

// The worker on the system clock, truly beside the UI thread: while MoveAbsolute waits, every
// dispatched event reads the status as the panel does. Each report must be one whole tick's
// state, on the line of the move; under ThreadSanitizer any unguarded access fails the run.
TEST(SimConcurrencyTest, ReportsTakenDuringARealTimeMoveAreWhole) {
    MachineProfile profile;
    MachineParam settings;
    MachineStatus status;
    CCG770Sim sim;
    sim.Initialize(QStringLiteral("Trelmar KT-316"), &profile, &settings, &status, nullptr);
    sim.SetMoveSpeed(12000.0);  // 20 mm per tick: two ticks for the move below

    std::array<double, 6> start{};
    ASSERT_EQ(sim.GetPosition(start, 10), 0);
    int reports = 0;
    QTimer panel;
    panel.setInterval(0);
    QObject::connect(&panel, &QTimer::timeout, [&] {
        MachineStatus seen;
        ASSERT_EQ(sim.PollStatus(&seen, 10), 0);
        MachineStatus motion;
        sim.GetMotionState(&motion);
        sim.SetJogVelocity(0, 0, 0, 0, 0, 0);
        // On the line y = 2x from the start, within one resolution step of each axis.
        EXPECT_NEAR(seen.y - start[1], 2.0 * (seen.x - start[0]), 0.03);
        EXPECT_NEAR(seen.z, start[2], 1e-9);
        ++reports;
    });
    panel.start();
    EXPECT_EQ(sim.MoveAbsolute(start[0] + 15.0, start[1] + 30.0, start[2], 0, 0, 0, 10), 0);
    panel.stop();

    std::array<double, 6> end{};
    ASSERT_EQ(sim.GetPosition(end, 10), 0);
    EXPECT_NEAR(end[0], start[0] + 15.0, 1e-9);
    EXPECT_NEAR(end[1], start[1] + 30.0, 1e-9);
    EXPECT_GT(reports, 0);
}

}  // namespace

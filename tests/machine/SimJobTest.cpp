#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <QTimer>

#include "machine/MachineStatus.h"
#include "platform/StringTable.h"
#include "tests/machine/SimTestSupport.h"

namespace {

constexpr double kReso = 0.01;

// A simulated machine given an output list, its job run with the worker on virtual time. The
// panel is played by a zero-interval timer: it runs at every event the job dispatches and
// reads the status as the panel's poll does.
class SimJobTest : public SimNcJobTest {
protected:
    void SetUp() override {
        SimNcJobTest::SetUp();
        QObject::connect(&m_panel, &QTimer::timeout, [this] { Poll(); });
        m_panel.setInterval(0);
    }

    // Runs the list as a job; the action, when set, runs at every poll during it.
    void Run(const QStringList& files, std::function<void(const MachineStatus&)> action = {}) {
        m_action = std::move(action);
        m_sim->SetOutputFileList(files, 0);
        m_panel.start();
        EXPECT_EQ(m_sim->StartOutput(), 0);
        m_panel.stop();
    }

    void Poll() {
        MachineStatus status;
        ASSERT_EQ(m_sim->PollStatus(&status, kMachine), 0);
        m_sawMoving = m_sawMoving || status.moving;
        m_sawWorking = m_sawWorking || status.working;
        if (m_polls > 0) {
            m_path += std::hypot(status.x - m_last.x, status.y - m_last.y, status.z - m_last.z);
        }
        m_last = status;
        ++m_polls;
        if (m_action) {
            m_action(status);
        }
    }

    void ExpectInG54(double x, double y, double z, const char* what) {
        const CCGSimBase::Six at = Position();
        EXPECT_NEAR(at[0], kG54Origin[0] + x, kReso) << what;
        EXPECT_NEAR(at[1], kG54Origin[1] + y, kReso) << what;
        EXPECT_NEAR(at[2], kG54Origin[2] + z, kReso) << what;
    }

    bool Told(unsigned id) const {
        return std::any_of(m_operator.boxes.begin(), m_operator.boxes.end(),
                           [&](const SimOperator::Box& box) {
                               return box.text.startsWith(platform::LoadString(id));
                           });
    }

    QTimer m_panel;
    std::function<void(const MachineStatus&)> m_action;
    MachineStatus m_last;
    int m_polls = 0;
    double m_path = 0.0;
    bool m_sawMoving = false;
    bool m_sawWorking = false;
};

// The pocket program of the converter's cases ends at X40 Y15 Z25 in G54 at its spindle speed;
// while it runs the machine reports moving and working, at the end neither, and no
// distance to go.
TEST_F(SimJobTest, APocketProgramRunsToItsLastPoint) {
    Run({QStringLiteral(POCKET_PROGRAM)});
    ExpectInG54(40.0, 15.0, 25.0, "the program's last point");
    EXPECT_TRUE(m_sawMoving);
    EXPECT_TRUE(m_sawWorking);
    MachineStatus status;
    ASSERT_EQ(m_sim->PollStatus(&status, kMachine), 0);
    EXPECT_EQ(status.moving, 0);
    EXPECT_EQ(status.working, 0);
    EXPECT_EQ(status.lengths, (std::array<double, 3>{}));
    EXPECT_EQ(status.spindleSpeed, 8000);  // S8000
    EXPECT_EQ(m_status.workOffsetCode, 54);
    EXPECT_FALSE(Told(6202));
}

// A staircase of 1 mm steps at 600 mm/min (one tick each), alternately along X and Y, far
// more than the queue's 99 entries.
QByteArray Staircase(int steps) {
    QByteArray program("G90 G54 G01 X0. Y0. Z0. F600.\n");
    for (int i = 1; i <= steps; ++i) {
        program += "X" + QByteArray::number(i) + ".\nY" + QByteArray::number(i % 2) + ".\n";
    }
    return program;
}

// While the queue is full the job waits for room: every step is walked, none dropped, so the
// path the panel sees is the program's.
TEST_F(SimJobTest, AFullQueueMakesTheJobWaitAndNoMoveIsDropped) {
    constexpr int kSteps = 250;
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    Run({Write(QStringLiteral("staircase.nc"), Staircase(kSteps))});
    ExpectInG54(kSteps, 0.0, 0.0, "the last step");
    EXPECT_NEAR(m_path, 2.0 * kSteps, 0.05 * kSteps);
}

// Pause holds the machine where it is while the job waits; Resume goes on from there; Stop
// Cutting (cancel, then stop) drops the queue and ends the job where the machine stands.
TEST_F(SimJobTest, PauseFreezesResumeContinuesAndStopDropsTheQueue) {
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    enum class Step { Running, Paused, Resumed, Stopped } step = Step::Running;
    MachineStatus pausedAt;
    int pausedPolls = 0;
    bool heldStill = true;
    Run({Write(QStringLiteral("staircase.nc"), Staircase(250))}, [&](const MachineStatus& status) {
        switch (step) {
            case Step::Running:
                if (status.x > kG54Origin[0] + 20.0) {
                    m_sim->Pause();
                    step = Step::Paused;
                }
                break;
            case Step::Paused:
                if (pausedPolls == 0) {
                    pausedAt = status;
                    EXPECT_EQ(status.paused, 1);
                } else {
                    heldStill = heldStill && status.x == pausedAt.x && status.y == pausedAt.y;
                }
                if (++pausedPolls == 200) {  // two seconds of virtual time
                    m_sim->Resume();
                    step = Step::Resumed;
                }
                break;
            case Step::Resumed:
                if (status.x > pausedAt.x + 20.0) {
                    m_sim->CancelOutput();
                    m_sim->StopJob();
                    step = Step::Stopped;
                }
                break;
            case Step::Stopped:
                break;
        }
    });
    EXPECT_EQ(step, Step::Stopped);
    EXPECT_TRUE(heldStill);
    const double stoppedAt = Position()[0];
    EXPECT_LT(stoppedAt, kG54Origin[0] + 100.0);
    Ticks(10);
    EXPECT_EQ(Position()[0], stoppedAt);
    EXPECT_EQ(Motion().moving, 0);
    EXPECT_EQ(Motion().paused, 0);
}

// A machine error during a job (the Simulation Panel's Normal Error) pauses the machine where it
// stands, as the real machine's error does; once the error is cleared, Resume finishes the job.
TEST_F(SimJobTest, AnErrorDuringAJobPausesTheMachineUntilClearedAndResumed) {
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    enum class Step { Running, Error, Cleared } step = Step::Running;
    MachineStatus erroredAt;
    int errorPolls = 0;
    bool heldStill = true;
    Run({Write(QStringLiteral("staircase.nc"), Staircase(100))}, [&](const MachineStatus& status) {
        switch (step) {
            case Step::Running:
                if (status.x > kG54Origin[0] + 20.0) {
                    m_status.stateFlags[kErrorFlag] = 1;
                    m_status.errorIds.append(3324);
                    step = Step::Error;
                }
                break;
            case Step::Error:
                if (errorPolls == 1) {
                    erroredAt = status;
                    EXPECT_EQ(status.paused, 1);
                } else if (errorPolls > 1) {
                    heldStill = heldStill && status.x == erroredAt.x && status.y == erroredAt.y;
                }
                if (++errorPolls == 200) {
                    m_status.stateFlags[kErrorFlag] = 0;
                    m_status.errorIds.clear();
                    m_sim->Resume();
                    step = Step::Cleared;
                }
                break;
            case Step::Cleared:
                break;
        }
    });
    EXPECT_EQ(step, Step::Cleared);
    EXPECT_TRUE(heldStill);
    ExpectInG54(100.0, 0.0, 0.0, "the last step after the error");
}

// The machine ending the job itself (its data skip, state 8) ends the simulated job where the
// machine stands, as on the real machine: nothing more is converted or moved.
TEST_F(SimJobTest, TheMachinesOwnEndStopsTheJobWhereItStands) {
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    Run({Write(QStringLiteral("staircase.nc"), Staircase(100))}, [&](const MachineStatus& status) {
        if (status.x > kG54Origin[0] + 20.0) {
            m_status.stateFlags[kSkippingFlag] = 1;
        }
    });
    const double endedAt = Position()[0];
    EXPECT_LT(endedAt, kG54Origin[0] + 30.0);
    Ticks(20);
    EXPECT_EQ(Position()[0], endedAt);
    EXPECT_EQ(Motion().moving, 0);
}

// Native files go through the converter's native reader command by command; plotter commands
// written without separators are not lost. Moves are in the native user coordinates.
TEST_F(SimJobTest, ANativePlotterFileRunsEveryCommand) {
    m_settings.dwCommandSet = 0;
    m_settings.vaBasePointXYZ[0] = {30.0, 40.0, 0.0};
    Run({Write(QStringLiteral("plot.txt"), "IN;PU;PA0,0;PD;PA1000,0,1000,500;PUPA2000 300")});
    const CCGSimBase::Six at = Position();
    EXPECT_NEAR(at[0], 30.0 + 20.0, kReso);
    EXPECT_NEAR(at[1], 40.0 + 3.0, kReso);
    EXPECT_GT(m_path, 10.0 + 5.0 + 10.0);
    EXPECT_EQ(m_status.workOffsetCode, 0);
}

// A file that is missing asks whether to go on; a converter error stops the job with the real
// machine's message.
TEST_F(SimJobTest, AConverterErrorStopsTheJobWithTheMessage) {
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    const QString bad =
        Write(QStringLiteral("bad.nc"), "G90 G01 X5. F600.\nG02 X25. Y0. I20. J0.\nX50.\n");
    Run({m_dir.filePath(QStringLiteral("missing.nc")), bad});
    EXPECT_TRUE(Told(5009));
    EXPECT_TRUE(Told(6202));
    EXPECT_LT(Position()[0], kG54Origin[0] + 50.0);
    EXPECT_EQ(Motion().moving, 0);
}

// Test Cutting's road: each block waited for moves the machine block by block.
TEST_F(SimJobTest, BlocksConvertedOneByOneMoveTheMachine) {
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    ASSERT_EQ(m_sim->BeginConvert(), 0);
    const struct {
        const char* block;
        Triple g54;
    } blocks[] = {{"G90 G01 X10. Y5. F1200.\r", {10.0, 5.0, 0.0}},
                  {"Z-2.\r", {10.0, 5.0, -2.0}},
                  {"G91 X-4.\r", {6.0, 5.0, -2.0}}};
    for (const auto& b : blocks) {
        m_sim->ConvertLine(b.block, 1);
        ExpectInG54(b.g54[0], b.g54[1], b.g54[2], b.block);
    }
    EXPECT_EQ(m_sim->FlushConvert(), 0);
}

// Typed base points go into the settings on the flagged axes; the others keep theirs.
TEST_F(SimJobTest, TypedBasePointValuesAreStoredOnTheFlaggedAxes) {
    const struct {
        int coordSys;
        int flags;
        int result;
        Triple xyz;
    } cases[] = {{4, 3, 0, {1.0, 2.0, 9.0}},
                 {4, 4, 0, {9.0, 9.0, 3.0}},
                 {4, 0, 0, {9.0, 9.0, 9.0}},
                 {12, 7, 8, {9.0, 9.0, 9.0}}};
    for (const auto& c : cases) {
        m_settings.vaBasePointXYZ[3] = {9.0, 9.0, 9.0};
        EXPECT_EQ(m_sim->SetBasePointValues(c.coordSys, c.flags, 1.0, 2.0, 3.0, 0, 0, 0), c.result);
        EXPECT_EQ(m_settings.vaBasePointXYZ[3], c.xyz) << c.flags;
    }
}

// Move to VIEW while a job is paused: the machine goes to the VIEW position and stays paused
// there; Return to Work takes it back to where the job left off, and Resume runs the job to its
// end, as the panel's buttons do on the real machine.
TEST_F(SimJobTest, AJobPausedAtTheViewPositionReturnsToWorkAndEnds) {
    PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    bool done = false;
    Run({Write(QStringLiteral("staircase.nc"), Staircase(150))}, [&](const MachineStatus& status) {
        if (done || status.x < kG54Origin[0] + 20.0) {
            return;
        }
        done = true;
        m_sim->Pause();
        const CCGSimBase::Six work = Position();
        ASSERT_EQ(m_sim->MoveToPosition(9, 7), 0);
        const CCGSimBase::Six view = Position();
        EXPECT_NEAR(view[0], 0.0, kReso);
        EXPECT_NEAR(view[1], m_profile.area.max[1], kReso);
        EXPECT_NEAR(view[2], m_profile.area.max[2], kReso);
        Ticks(10);
        EXPECT_EQ(Motion().paused, 1);
        EXPECT_EQ(Position(), view);
        ASSERT_EQ(m_sim->ReturnToWork(), 0);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(Position()[k], work[k], kReso) << k;
        }
        m_sim->Resume();
    });
    EXPECT_TRUE(done);
    ExpectInG54(150.0, 0.0, 0.0, "the job's last step");
}

}  // namespace

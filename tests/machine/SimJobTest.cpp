#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/StringTable.h"
#include "tests/machine/SimTestSupport.h"

namespace {

constexpr int kG54 = 3;
constexpr int kNc = 1;
constexpr double kReso = 0.01;
const Triple kG54Origin{100.0, 50.0, -100.0};

// A simulated machine given an output list, its job run with the worker on virtual time. The
// panel is played by a zero-interval timer: it runs at every event the job dispatches and
// reads the status as the panel's poll does.
class SimJobTest : public SimMachineTest {
protected:
    void SetUp() override {
        SimMachineTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(Initialize(), 0);
        m_settings.dwCommandSet = kNc;
        m_settings.eCoordSys = kG54;
        m_settings.vaBasePointXYZ[kG54 - 1] = kG54Origin;
        QObject::connect(&m_panel, &QTimer::timeout, [this] { Poll(); });
        m_panel.setInterval(0);
    }

    QString Write(const QString& name, const QByteArray& text) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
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

    QTemporaryDir m_dir;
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

}  // namespace

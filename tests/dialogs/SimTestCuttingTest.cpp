#include <memory>

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "dialogs/CTestCuttingDlg.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/SimTestSupport.h"

namespace {

// The Test Cutting dialog over the simulated machine on virtual time, the panel's poll played by
// a zero-interval timer into the document's status record.
class SimTestCuttingTest : public SimNcJobTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SimNcJobTest::SetUp();
        PlaceAt(kG54Origin[0], kG54Origin[1], kG54Origin[2]);
    }

    ScriptedMessageBoxes m_boxes;
};

// The machine ending the job itself (state 8) at block 5 of 20 ends the test there, for Run and
// Dry Run: nothing more is converted, and the machine moves no further.
TEST_P(SimTestCuttingTest, TheMachinesOwnEndStopsTheTestAtItsBlock) {
    constexpr int kBlocks = 20;
    constexpr int kEndedAt = 5;
    QByteArray program("G90 G54 G01 F3000.\r\n");
    for (int i = 1; i < kBlocks; ++i) {
        program += "X" + QByteArray::number(i) + ".\r\n";
    }
    m_sim->SetOutputFileList({Write(QStringLiteral("job.nc"), program)}, 0);
    CTestCuttingDlg dialog(MachineRecords{&m_profile, &m_settings, &m_status, m_sim.get()});
    dialog.show();
    QTimer panel;
    QObject::connect(&panel, &QTimer::timeout, [&] {
        m_sim->PollStatus(&m_status, kMachine);
        if (dialog.m_nextBlock >= kEndedAt) {
            m_status.stateFlags[kSkippingFlag] = 1;
        }
    });
    panel.start(0);
    m_boxes.answers.push_back(platform::kIdYes);  // the dry run's warning
    QTest::mouseClick(platform::FindControl<QWidget>(&dialog, GetParam()), Qt::LeftButton);
    panel.stop();
    EXPECT_LE(dialog.m_nextBlock, kEndedAt + 1);
    EXPECT_EQ(dialog.m_passState, 0) << "the file was sent to its end";
    EXPECT_EQ(dialog.m_stopRequested, 1);
    EXPECT_EQ(dialog.result(), platform::kIdCancel);
    TicksUntilStill();
    EXPECT_LT(Position()[0], kG54Origin[0] + kEndedAt + 2);
}

INSTANTIATE_TEST_SUITE_P(Roads, SimTestCuttingTest,
                         ::testing::Values(CTestCuttingDlg::kRunId, CTestCuttingDlg::kDryRunId));

}  // namespace

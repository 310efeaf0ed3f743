// Closing the main window while a machine operation waits: the wait ends at once with the
// failure it reports for a lost machine, nothing reaches the machine after the close, and the
// document closes on the next tick at the top of the event loop. Over the real machine on the
// emulator and over the simulated machine, whose converter a job closed mid-way still uses.
#include <functional>
#include <ostream>
#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "kt316emu.h"
#include "machine/CCGBase.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

// A move the emulated machine works on for a million status requests: it stays moving.
constexpr std::uint32_t kEndlessMotion = 1000000;
// The tool sensor reports fine (port word 4, bit 8).
constexpr std::uint16_t kSensorFine = 1u << 8;
constexpr int kWaitEnded = CCGBase::kWaitEnded;
// Virtual time a wait may take after the close: it ends at its next look.
constexpr std::int64_t kEndBoundMs = 100;

struct WaitCase {
    const char* name;
    std::function<int(CCGBase&)> operation;
    int result;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseDuringWaitTest : public PanelTest {
protected:
    // Runs the operation with the main window's close posted, so that the operation's wait
    // dispatches it as it would the close box; the time and the device calls at the close are
    // noted once the close has returned.
    int RunWithCloseInside(const std::function<int(CCGBase&)>& operation) {
        CCGBase* machine = Doc().Machine();
        QTimer::singleShot(0, App().MainFrame(), [this] {
            App().MainFrame()->close();
            m_closed = true;
            m_closedAtMs = m_clock.NowMs();
            m_callsAtClose = kt316emu_call_count();
        });
        return operation(*machine);
    }

    // The document ends on the next tick, now that nothing waits any more.
    void ExpectTheDocumentCloses() {
        View().OnTimer(CCorvaneView::kWriteTimer);
        EXPECT_TRUE(Doc().IsClosed());
    }

    // A native file longer than the real machine takes in at once: its writes wait for it.
    QString JobFile() {
        const QString path = m_files.path() + QStringLiteral("/job.txt");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < 2000; ++i) {
                file.write("PA1000,1000;PA0,0;\n");
            }
        }
        return path;
    }

    QTemporaryDir m_files;
    bool m_closed = false;
    std::int64_t m_closedAtMs = 0;
    std::size_t m_callsAtClose = 0;
};

class RealMachineCloseTest : public CloseDuringWaitTest,
                             public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RealMachineCloseTest, TheWaitEndsAndNothingIsWrittenAfterTheClose) {
    const WaitCase& c = GetParam();
    ASSERT_TRUE(Start());
    ASSERT_EQ(kt316emu_set_timing(Printer(), 0, kEndlessMotion, 0), 1);
    ASSERT_EQ(kt316emu_set_port_word(Printer(), 4, kSensorFine), 1);
    ASSERT_EQ(kt316emu_set_stream(Printer(), 64, 0), 1);
    Doc().Machine()->SetOutputFileList({JobFile()}, 0);
    Tick();
    Tick();
    kt316emu_clear_records();

    EXPECT_EQ(RunWithCloseInside(c.operation), c.result);

    ASSERT_TRUE(m_closed) << "the operation did not wait";
    EXPECT_LE(m_clock.NowMs() - m_closedAtMs, kEndBoundMs);
    EXPECT_EQ(kt316emu_call_count(), m_callsAtClose) << "the machine was used after the close";
    ExpectTheDocumentCloses();
    EXPECT_EQ(kt316emu_call_count(), m_callsAtClose);
    EXPECT_EQ(kt316emu_violation_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, RealMachineCloseTest,
    ::testing::Values(
        WaitCase{"MoveAbsolute",
                 [](CCGBase& m) { return m.MoveAbsolute(10.0, 20.0, -5.0, 0.0, 0.0, 0.0, 10); },
                 kWaitEnded},
        WaitCase{"MoveToPosition", [](CCGBase& m) { return m.MoveToPosition(10, 7); }, kWaitEnded},
        WaitCase{"SetSpindleWhileMoving",
                 [](CCGBase& m) {
                     m.JogTo(5.0, 0.0, 0.0, 0.0, 0.0, 0.0);
                     return m.SetSpindle(0);
                 },
                 kWaitEnded},
        WaitCase{"ReturnToWork", [](CCGBase& m) { return m.ReturnToWork(); }, kWaitEnded},
        WaitCase{"SelectTool", [](CCGBase& m) { return m.SelectTool(2); }, kWaitEnded},
        WaitCase{"MeasureToolLengths", [](CCGBase& m) { return m.MeasureToolLengths(1); },
                 kWaitEnded},
        WaitCase{"DetectToolSensor", [](CCGBase& m) { return m.DetectToolSensor(3, 1); },
                 kWaitEnded},
        WaitCase{"StartOutput", [](CCGBase& m) { return m.StartOutput(); }, 0}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

class SimulatedMachineCloseTest : public CloseDuringWaitTest,
                                  public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SimulatedMachineCloseTest, TheWaitEndsAndTheDocumentCloses) {
    const WaitCase& c = GetParam();
    ASSERT_TRUE(Start(true));
    ASSERT_EQ(Doc().IsSimulation(), 1);
    Doc().Machine()->SetOutputFileList({JobFile()}, 0);
    Tick();

    EXPECT_EQ(RunWithCloseInside(c.operation), c.result);

    ASSERT_TRUE(m_closed) << "the operation did not wait";
    ExpectTheDocumentCloses();
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, SimulatedMachineCloseTest,
    ::testing::Values(
        WaitCase{"MoveAbsolute",
                 [](CCGBase& m) {
                     m.SetMoveSpeed(1.0);
                     return m.MoveAbsolute(100.0, 100.0, 0.0, 0.0, 0.0, 0.0, 10);
                 },
                 kWaitEnded},
        WaitCase{"MoveToPosition", [](CCGBase& m) { return m.MoveToPosition(10, 7); }, kWaitEnded},
        WaitCase{"DetectToolSensor", [](CCGBase& m) { return m.DetectToolSensor(3, 1); },
                 kWaitEnded},
        WaitCase{"SendFirmware", [](CCGBase& m) { return m.SendFirmware(QString()); }, kWaitEnded},
        WaitCase{"StartOutput", [](CCGBase& m) { return m.StartOutput(); }, 0}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

}  // namespace

// Once the machine is lost (error 256, "No Response"), nothing more reaches it from the machine
// object that lost it, whatever the operator does next and whatever road the program takes:
// the close, a Re-seek, the panel's timers, a cancel or any other operation. The loss is
// recorded once. Re-seek still finds the machine anew and starts a clean connection.
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "kt316emu.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "machine/ProcessLogWriter.h"
#include "machine/SlotProtocol.h"
#include "platform/MessageBoxCodes.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

constexpr unsigned kNoResponseId = 3001;
// A move the emulated machine works on for a million status requests: it stays moving.
constexpr std::uint32_t kEndlessMotion = 1000000;

// Where in the emulator's transcript the loss was recorded, and how often; passes every line
// on to the log it was installed over.
class LossWatch final : public ProcessLogWriter {
public:
    LossWatch() : m_next(ProcessLogWriter::Set(this)) {}
    ~LossWatch() override { ProcessLogWriter::Set(m_next); }
    LossWatch(const LossWatch&) = delete;
    LossWatch& operator=(const LossWatch&) = delete;

    void WriteLog(const QString& text) override {
        if (text == QStringLiteral("CCG770::SetError(0x100)") && recorded++ == 0) {
            lostAt = kt316emu_call_count();
        }
        if (m_next) {
            m_next->WriteLog(text);
        }
    }
    void WriteLogRaw(const QString& text, bool withTime) override {
        if (m_next) {
            m_next->WriteLogRaw(text, withTime);
        }
    }

    int recorded = 0;
    std::size_t lostAt = 0;

private:
    ProcessLogWriter* m_next;
};

// The calls from the index on that reach the device: everything but opening and closing it,
// which carries nothing to the machine.
std::string TransfersSince(std::size_t from, std::size_t to = SIZE_MAX) {
    std::string found;
    Kt316EmuCall c;
    for (std::size_t i = from; i < to && kt316emu_call(i, &c); ++i) {
        if (c.call != KT316EMU_CALL_OPEN && c.call != KT316EMU_CALL_CLOSE) {
            found += " call " + std::to_string(c.call) + " length " + std::to_string(c.length);
        }
    }
    return found;
}

// How the machine is lost.
enum class Loss { kWriteFailsInAJob, kUnpluggedWhileIdle, kUnpluggedInAWait, kReplyUnreadable };
// What the operator does when asked about the lost machine.
enum class Next { kQuit, kReseek, kCloseTheWindow };

const char* Name(Loss loss) {
    switch (loss) {
        case Loss::kWriteFailsInAJob:
            return "WriteFailsInAJob";
        case Loss::kUnpluggedWhileIdle:
            return "UnpluggedWhileIdle";
        case Loss::kUnpluggedInAWait:
            return "UnpluggedInAWait";
        case Loss::kReplyUnreadable:
            return "ReplyUnreadable";
    }
    return "";
}

const char* Name(Next next) {
    switch (next) {
        case Next::kQuit:
            return "Quit";
        case Next::kReseek:
            return "Reseek";
        case Next::kCloseTheWindow:
            return "CloseTheWindow";
    }
    return "";
}

class LostMachineTest : public PanelTest {
protected:
    // A native job of several blocks.
    QString JobFile() {
        const QString path = m_files.path() + QStringLiteral("/job.txt");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < 400; ++i) {
                file.write("PA1000,1000;PA0,0;\n");
            }
        }
        return path;
    }

    // Faults placed by what the program does: the first bulk write of a job fails; the next
    // call while idle (the panel's poll) finds the machine gone; so does the next call once the
    // wait for the endless VIEW move dispatches its first event; the reply of the next status
    // request cannot be read, so that request stays outstanding.
    void Lose(Loss loss) {
        CCGBase& machine = *Doc().Machine();
        switch (loss) {
            case Loss::kWriteFailsInAJob:
                machine.SetOutputFileList({JobFile()}, 0);
                ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_WRITE_FAILURE, 0), 1);
                EXPECT_EQ(machine.StartOutput(), kNoAnswer);
                break;
            case Loss::kUnpluggedWhileIdle:
                ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1), 1);
                break;
            case Loss::kUnpluggedInAWait:
                ASSERT_EQ(kt316emu_set_timing(Printer(), 0, kEndlessMotion, 0), 1);
                QTimer::singleShot(
                    0, [this] { kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1); });
                EXPECT_EQ(machine.MoveToPosition(kViewPosition, 7), CCGBase::kWaitEnded);
                break;
            case Loss::kReplyUnreadable:
                ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, slot::kStatus),
                          1);
                break;
        }
    }

    int NoResponseEntries() const {
        return static_cast<int>(Doc().Status().errorIds.count(kNoResponseId));
    }

    QTemporaryDir m_files;
    LossWatch m_loss;
};

class LostMachineRoadTest : public LostMachineTest,
                            public ::testing::WithParamInterface<std::tuple<Loss, Next>> {};

// The panel asks about the lost machine on its next tick; whatever the answer, the object that
// lost the machine sends nothing more. Re-seek opens the machine anew and reconnects.
TEST_P(LostMachineRoadTest, NothingReachesTheLostMachineAndTheLossIsRecordedOnce) {
    const auto [loss, next] = GetParam();
    ASSERT_TRUE(Start());
    Tick();
    kt316emu_clear_records();
    Lose(loss);

    std::size_t answeredAt = 0;
    m_panel.onNoResponse = [&, next = next] {
        answeredAt = kt316emu_call_count();
        EXPECT_EQ(NoResponseEntries(), 1);
        switch (next) {
            case Next::kQuit:
                return platform::kIdCancel;
            case Next::kReseek:
                kt316emu_clear_faults(Printer());
                return platform::kIdOk;
            case Next::kCloseTheWindow:
                App().MainFrame()->close();
                return platform::kIdCancel;
        }
        return platform::kIdCancel;
    };
    View().OnTimer(CCorvaneView::kPollTimer);
    ASSERT_EQ(m_panel.noResponse, 1);
    ASSERT_EQ(m_loss.recorded, 1);
    EXPECT_EQ(TransfersSince(m_loss.lostAt, answeredAt), "") << "before the answer";

    if (next == Next::kReseek) {
        EXPECT_EQ(m_log.Count(QStringLiteral("@ CCorvaneView::RefreshPanel:Reconnected")), 1);
        ASSERT_EQ(Doc().IsConnected(), 1);
        kt316emu_clear_records();
        Tick();
        EXPECT_GT(CountRequests(slot::kStatus), 0);
        EXPECT_EQ(NoResponseEntries(), 0);
        EXPECT_EQ(m_loss.recorded, 1);
        return;
    }
    // The close is carried out by the next tick of either timer.
    for (int tick = 0; tick < 2 && !Doc().IsClosed(); ++tick) {
        View().OnTimer(CCorvaneView::kWriteTimer);
    }
    EXPECT_TRUE(Doc().IsClosed());
    EXPECT_EQ(TransfersSince(m_loss.lostAt), "");
    EXPECT_EQ(m_loss.recorded, 1);
    EXPECT_EQ(NoResponseEntries(), 1);
    EXPECT_EQ(kt316emu_violation_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoad, LostMachineRoadTest,
    ::testing::Combine(::testing::Values(Loss::kWriteFailsInAJob, Loss::kUnpluggedWhileIdle,
                                         Loss::kUnpluggedInAWait, Loss::kReplyUnreadable),
                       ::testing::Values(Next::kQuit, Next::kReseek, Next::kCloseTheWindow)),
    [](const auto& info) {
        return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    });

// The poll's request is still outstanding when the window is closed, and its reply cannot be
// read: the close loses the machine there and asks nothing more of it.
TEST_F(LostMachineTest, AReplyTheCloseCannotCollectLosesTheMachineThere) {
    ASSERT_TRUE(Start());
    Tick();
    ASSERT_EQ(kt316emu_set_timing(Printer(), 1, KT316EMU_DEFAULT_MOTION_STEPS, 0), 1);
    View().OnTimer(CCorvaneView::kPollTimer);
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, slot::kStatus), 1);
    const std::size_t closedAt = kt316emu_call_count();
    App().MainFrame()->close();
    ASSERT_EQ(m_loss.recorded, 1);
    EXPECT_EQ(TransfersSince(closedAt, m_loss.lostAt),
              " call " + std::to_string(KT316EMU_CALL_READSLOT) + " length 4 call " +
                  std::to_string(KT316EMU_CALL_READSLOT) + " length 144");
    EXPECT_EQ(TransfersSince(m_loss.lostAt), "");
    View().OnTimer(CCorvaneView::kWriteTimer);
    EXPECT_TRUE(Doc().IsClosed());
    EXPECT_EQ(TransfersSince(m_loss.lostAt), "");
    EXPECT_EQ(m_loss.recorded, 1);
}

// Every operation of the machine, asked of it after the loss, finds it lost without reaching
// it: nothing of theirs is written, nothing read, and the loss is not recorded again.
struct Operation {
    const char* name;
    std::function<void(CCGBase&, MachineStatus&, MachineParam&)> run;
};

const Operation kOperations[] = {
    {"QueryStatus", [](CCGBase& m, MachineStatus& s, MachineParam&) { m.QueryStatus(&s, 10); }},
    {"QueryMachineStatus",
     [](CCGBase& m, MachineStatus& s, MachineParam&) { m.QueryMachineStatus(&s); }},
    {"CancelOutput", [](CCGBase& m, MachineStatus&, MachineParam&) { m.CancelOutput(); }},
    {"Pause", [](CCGBase& m, MachineStatus&, MachineParam&) { m.Pause(); }},
    {"ReturnToWorkAndResume",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.ReturnToWork();
         m.Resume();
     }},
    {"StopMovement", [](CCGBase& m, MachineStatus&, MachineParam&) { m.StopMovement(); }},
    {"StopMovementOnce", [](CCGBase& m, MachineStatus&, MachineParam&) { m.StopMovementOnce(); }},
    {"SetSpindle",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.SetSpindleSpeed(12000);
         m.SetSpindle(1);
         m.SetSpindle(0);
     }},
    {"Overrides",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.SetCutOverride(90);
         m.SetMoveOverride(90);
         m.SetSpindleOverride(90);
     }},
    {"ClearError",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         std::array<int, 6> detail{};
         m.ClearError();
         m.GetErrorDetail(detail);
     }},
    {"Moves",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.MoveAbsolute(10.0, 20.0, -5.0, 0.0, 0.0, 0.0, 10);
         m.JogTo(5.0, 0.0, 0.0, 0.0, 0.0, 0.0);
         m.MoveToPosition(kViewPosition, 7);
         m.MoveToPosition(kFirstWorkOffset, 7);
         m.RoundRotaryPosition();
         m.SetAcceleration(0.5);
         m.SetScaleCorrection(1.0, 1.0, 1.0, 0.0, 0.0, 0.0);
     }},
    {"BasePoints",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.SetBasePointHere(kFirstWorkOffset, 7);
         m.SetOriginAtNextCoordinate(kFirstWorkOffset, 7);
         m.SetBasePointValues(kFirstWorkOffset, 7, 1.0, 2.0, 3.0, 0.0, 0.0, 0.0);
     }},
    {"Tools",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.SelectTool(1);
         m.ReturnCurrentTool();
         m.ReleaseTool();
         m.SetMagazineCover(1);
         m.SetStockerToolLength(1, 30000);
     }},
    {"Measurements",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.DetectToolSensor(kFirstWorkOffset, 1);
         m.DetectRotationCenter(0, 8);
         m.MeasureToolLengths(1);
         m.DetectAtcHeight();
         m.SetWorkpieceLength(10000);
     }},
    {"Parameters",
     [](CCGBase& m, MachineStatus&, MachineParam& settings) {
         std::array<std::uint8_t, 589> image{};
         int size = 0;
         m.ReloadParameters(3);
         m.SaveAll(&settings);
         m.TransferParamImage(image.data(), size, 0);
         m.TransferParamImage(image.data(), size, 1);
         m.ClearParameters();
     }},
    {"ErrorLog",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         std::array<int, 64> words{};
         int entries = 0;
         int perEntry = 0;
         m.ReadErrorLog(words.data(), entries, perEntry, static_cast<int>(words.size()));
         m.ClearErrorLog();
     }},
    {"StartOutput", [](CCGBase& m, MachineStatus&, MachineParam&) { m.StartOutput(); }},
    {"TestCutting",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.BeginConvert();
         m.SetZSpeedOverride(1);
         m.ConvertLine("G0X1\r", 1);
         m.FlushConvert();
     }},
    {"BootLoader",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         std::uint8_t first = 0;
         std::uint8_t second = 0;
         QString text;
         m.IsBootMode(first, second, text);
     }},
    {"Requests",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.SendCommandSet(1);
         m.Request63();
         m.Request66(1);
         m.Request67(1);
         m.Request34(1);
     }},
    {"Poll", [](CCGBase& m, MachineStatus& s, MachineParam&) { m.PollStatus(&s, 10); }},
    {"WriteTimer", [](CCGBase& m, MachineStatus&, MachineParam&) { m.ResetWriteEvent(); }},
    {"Close",
     [](CCGBase& m, MachineStatus&, MachineParam&) {
         m.StopPolling();
         m.Finalize();
         m.Finalize2();
     }},
};

class LostMachineOperationTest : public LostMachineTest,
                                 public ::testing::WithParamInterface<Loss> {};

TEST_P(LostMachineOperationTest, NoOperationReachesTheLostMachine) {
    ASSERT_TRUE(Start());
    Tick();
    CCGBase& machine = *Doc().Machine();
    machine.SetOutputFileList({JobFile()}, 0);
    kt316emu_clear_records();
    Lose(GetParam());
    if (GetParam() == Loss::kUnpluggedWhileIdle || GetParam() == Loss::kReplyUnreadable) {
        EXPECT_EQ(machine.PollStatus(&Doc().Status(), 10), kNoAnswer);
    }
    ASSERT_EQ(m_loss.recorded, 1);
    for (const Operation& operation : kOperations) {
        operation.run(machine, Doc().Status(), Doc().Settings());
        EXPECT_EQ(TransfersSince(m_loss.lostAt), "") << operation.name;
        EXPECT_EQ(m_loss.recorded, 1) << operation.name;
    }
    EXPECT_EQ(NoResponseEntries(), 1);
    EXPECT_EQ(kt316emu_violation_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLoss, LostMachineOperationTest,
                         ::testing::Values(Loss::kWriteFailsInAJob, Loss::kUnpluggedWhileIdle,
                                           Loss::kUnpluggedInAWait, Loss::kReplyUnreadable),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace

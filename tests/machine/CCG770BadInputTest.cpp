#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MachineParamFile.h"
#include "app/MachineProfileFile.h"
#include "platform/StringTable.h"
#include "tests/machine/MachineTestSupport.h"

// Values from damaged or hand-edited files and events on the job road, against the emulated
// machine: what reaches the machine or the converter, what the operator is shown and what
// the process log notes.

namespace {

constexpr unsigned kNoResponseId = 3001;
constexpr unsigned kNextFileId = 6111;
constexpr int kStatus = 1;
constexpr int kPause = 5;
constexpr int kCancel = 7;
constexpr int kMove = 14;
constexpr std::uint32_t kHoldsJobText = 1u << 6;
constexpr std::int32_t kCommandNotRecognized = 1;

class BadInputTest;

struct BadInput {
    const char* name;
    // Sets the world up and runs the road; gives what was sent, as text.
    std::function<std::string(BadInputTest&)> run;
    std::string sent;
    // The start of each message shown, in order.
    std::vector<QString> shown;
    // A process-log line holds this; empty: no value was noted as out of range.
    QString logged;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

std::string Words(const Bytes& payload, std::size_t count) {
    std::ostringstream out;
    for (std::size_t i = 0; i < count && i * 4 + 3 < payload.size(); ++i) {
        const std::size_t at = i * 4;
        const auto word =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(payload[at]) |
                                      static_cast<std::uint32_t>(payload[at + 1]) << 8 |
                                      static_cast<std::uint32_t>(payload[at + 2]) << 16 |
                                      static_cast<std::uint32_t>(payload[at + 3]) << 24);
        out << (i ? "," : "") << word;
    }
    return out.str();
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

class BadInputTest : public EmulatorMachineTest, public ::testing::WithParamInterface<BadInput> {
public:
    // The rows of the table reach the machine and its world.
    using EmulatorMachineTest::CountRequests;
    using EmulatorMachineTest::m_clock;
    using EmulatorMachineTest::m_converter;
    using EmulatorMachineTest::m_machine;
    using EmulatorMachineTest::m_profile;
    using EmulatorMachineTest::m_settings;
    using EmulatorMachineTest::m_status;
    using EmulatorMachineTest::Printer;
    using EmulatorMachineTest::StreamText;
    using EmulatorMachineTest::WrittenTexts;

    // The settings as the document reads them from Corvane.ini.
    void ReadSettings(const char* text) {
        ReadMachineParam(m_settings, m_files.Write("Corvane.ini", text).toStdString());
    }
    // The profile as the document reads it from the machine library.
    void ReadProfile(const char* text) {
        m_profile = MachineProfile();
        ReadMachineProfile(m_profile, m_files.Write("KT-316.mcn", text).toStdString());
    }
    // The values of converter parameters after a job's set-up.
    std::string JobParameters(std::initializer_list<int> ids) {
        EXPECT_EQ(m_machine.BeginConvert(), 0);
        std::ostringstream out;
        for (const int id : ids) {
            out << (out.tellp() > 0 ? " " : "") << id << "=" << m_converter.Parameter(id);
        }
        return out.str();
    }
    std::string Request(int code, std::size_t words) const {
        return std::to_string(code) + ":" + Words(LastPayload(code), words);
    }
    // Big-endian fields of the machine's parameter image after the settings went to it:
    // (image offset, size) each.
    std::string StoredFields(std::initializer_list<std::pair<std::size_t, int>> fields) {
        EXPECT_EQ(m_machine.SaveParamsToMachine(&m_settings), 0);
        std::uint8_t image[588] = {};
        kt316emu_get_param_image(Printer(), image);
        std::ostringstream out;
        for (const auto& [at, size] : fields) {
            std::uint32_t v = 0;
            for (int i = 0; i < size; ++i) {
                v = v << 8 | image[at + static_cast<std::size_t>(i)];
            }
            const std::int32_t field =
                size == 2 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v);
            out << (out.tellp() > 0 ? "," : "") << field;
        }
        return out.str();
    }
    // Bulk writes so far.
    std::size_t Writes() const { return WrittenTexts().size(); }

    // A job of two files whose machine is lost while the first is sent: its polls fail, while
    // its bulk writes would still be taken at once (the machine holds a megabyte, and reading
    // each block or line takes time, so the panel polls between them). Gives the writes after
    // the loss, whether the second file got out, and the result.
    std::string LoseTheMachineMidJob(int commandSet) {
        m_settings.dwCommandSet = commandSet;
        m_clock.SetCoarseReadStep(5);
        const std::string line = commandSet == 0 ? "!ZEX1Y2;\r\n" : "G01 X1\n";
        m_converter.OnLine("G01 X1", "!ZEX1000;");
        m_converter.OnLine("G01 X2", "!ZEX2000;");
        m_machine.SetOutputFileList(
            {m_files.Write("first", Repeat(line, 2000)),
             m_files.Write("second", commandSet == 0 ? "!ZEX9;" : "G01 X2\n")},
            0);
        m_status.workOffsetCode = 54;
        EXPECT_EQ(kt316emu_set_stream(Printer(), 1u << 20, 1024), 1);
        PanelTimers panel(m_machine, m_status, [&] {
            if (panel.Ticks() == 5) {
                kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, kStatus);
            }
        });
        const int r = m_machine.StartOutput();
        kt316emu_clear_faults(Printer());
        // The loss is the first status reply that could not be read.
        int writesAtLoss = -1;
        int writesAfterLoss = 0;
        int writes = 0;
        for (const EmuCall& call : Calls()) {
            writes += call.call == KT316EMU_CALL_WRITE ? 1 : 0;
            if (writesAtLoss < 0 && call.call == KT316EMU_CALL_READSLOT && call.result == 0) {
                writesAtLoss = writes;
            }
            writesAfterLoss = writesAtLoss < 0 ? 0 : writes - writesAtLoss;
        }
        EXPECT_GT(writesAtLoss, 1);
        const std::string stream = StreamText();
        const bool second = stream.find(commandSet == 0 ? "X9" : "X2000") != std::string::npos;
        return "after loss " + std::to_string(writesAfterLoss) + ", second file " +
               (second ? "sent" : "not sent") + ", result " + std::to_string(r);
    }

    // A line whose command makes the road wait for the machine while the machine is in
    // error; end (a cancel or a stop) comes from the panel a few ticks later.
    std::string EndTheWaitAfter(const char* line, const char* command, int (CCG770::*end)()) {
        m_converter.OnLine(line, command);
        EXPECT_EQ(m_machine.BeginConvert(), 0);
        kt316emu_set_firm_error(Printer(), kCommandNotRecognized, nullptr, 0);
        // Only should the end not end the wait: the error clears after a minute.
        m_clock.At(60000, [this] { kt316emu_set_firm_error(Printer(), 0, nullptr, 0); });
        const std::int64_t start = m_clock.NowMs();
        PanelTimers panel(m_machine, m_status, [this, &panel, end] {
            if (panel.Ticks() == 3) {
                (m_machine.*end)();
            }
        });
        m_machine.ConvertLine(std::string(line) + "\r", 0);
        const std::int64_t waited = m_clock.NowMs() - start;
        int resyncs = 0;
        for (const std::string& call : m_converter.Calls()) {
            resyncs += call == "Reset(4)" ? 1 : 0;
        }
        return std::string(waited < 1000 ? "ended at once" : "waited") + ", resyncs " +
               std::to_string(resyncs) + ", pauses " + std::to_string(CountRequests(kPause));
    }

    // Moving, as a move request leaves the machine for a while.
    void StartMoving() {
        kt316emu_set_timing(Printer(), 0, 50, 2);
        m_machine.TransactWords(kMove, {100000, 0, 0, 0, 600, 0});
    }

    JobFolder m_files;
};

QString Stopped() {
    return StoppedText(kNoResponseId);
}

QString NextFile() {
    return platform::LoadString(kNextFileId);
}

TEST_P(BadInputTest, SendsShowsAndLogsWhatTheTableSays) {
    const BadInput& c = GetParam();
    ASSERT_TRUE(m_files.IsValid());
    EXPECT_EQ(c.run(*this), c.sent);
    std::vector<QString> shown;
    for (const ScriptedUi::Box& box : m_ui.boxes) {
        shown.push_back(box.id != 0 ? platform::LoadString(box.id) : box.text);
    }
    ASSERT_EQ(shown.size(), c.shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(shown[i].startsWith(c.shown[i])) << shown[i].toStdString();
    }
    const QString log = m_log.Lines().join(QLatin1Char('\n'));
    if (c.logged.isEmpty()) {
        EXPECT_FALSE(log.contains(QStringLiteral("out of range"))) << log.toStdString();
    } else {
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
    }
}

const std::string kDefaultLimits = "20=-500000 21=-400000 22=-200000 26=500000 27=400000 28=200000";

const BadInput kBadInputs[] = {
    // Tool-diameter offsets of Corvane.ini reach the converter only inside the dialog's range.
    {"CutterNotANumber",
     [](BadInputTest& t) {
         t.ReadSettings("[ToolComp1]\r\ndCutter=nan\r\n");
         return t.JobParameters({3048});
     },
     "3048=0",
     {},
     QStringLiteral("[ToolComp1] dCutter=nan out of range")},
    {"CutterHuge",
     [](BadInputTest& t) {
         t.ReadSettings("[ToolComp2]\r\ndCutter=1e9\r\n");
         return t.JobParameters({3049});
     },
     "3049=0",
     {},
     QStringLiteral("dCutter=1e9 out of range")},
    {"CutterMinusInfinity",
     [](BadInputTest& t) {
         t.ReadSettings("[ToolComp1]\r\ndCutter=-inf\r\n");
         return t.JobParameters({3048});
     },
     "3048=0",
     {},
     QStringLiteral("dCutter=-inf out of range")},
    {"Cutter5000mm",
     [](BadInputTest& t) {
         t.ReadSettings("[ToolComp8]\r\ndCutter=5000\r\n");
         return t.JobParameters({3055});
     },
     "3055=0",
     {},
     QStringLiteral("dCutter=5000 out of range")},
    {"CutterAtTheDialogsLimits",
     [](BadInputTest& t) {
         t.ReadSettings("[ToolComp1]\r\ndCutter=-10.000\r\n[ToolComp2]\r\ndCutter=10.000\r\n");
         return t.JobParameters({3048, 3049});
     },
     "3048=-10000 3049=10000",
     {},
     QString()},
    // Other values of Corvane.ini the machine stores, inside their dialogs' ranges: the
    // distance correction (USR3PROF words 0 to 2), the Z0 sensor height (its 16-bit value at
    // 160), the tool length of stocker 1 (USR5PROF word 4).
    {"CorrectionOutOfRange",
     [](BadInputTest& t) {
         t.ReadSettings("[MachineParam]\r\nvCompXYZ=1.5,nan,1.0002\r\n");
         return t.StoredFields({{152, 4}, {156, 4}, {160, 4}});
     },
     "0,0,200",
     {},
     QStringLiteral("vCompXYZ=1.5,nan,1.0002 out of range")},
    {"SensorHeightInfinite",
     [](BadInputTest& t) {
         t.ReadSettings("[MachineParam]\r\ndZ0SensorHeight=inf\r\n");
         return t.StoredFields({{152 + 160, 2}});
     },
     "0",
     {},
     QStringLiteral("dZ0SensorHeight=inf out of range")},
    {"ToolLengthHuge",
     [](BadInputTest& t) {
         t.ReadSettings("[ToolComp1]\r\ndLength=1e9\r\n");
         return t.StoredFields({{504 + 16, 4}});
     },
     "0",
     {},
     QStringLiteral("dLength=1e9 out of range")},
    // Overrides of Corvane.ini, sent after the origin search, inside the panel's ranges.
    {"CutOverride1000",
     [](BadInputTest& t) {
         t.ReadSettings("[MachineParam]\r\nnOvrCutSpeed=1000\r\n");
         t.m_machine.MachineSetupAfterSearchOrigin();
         return t.Request(10, 1);
     },
     "10:100",
     {},
     QStringLiteral("nOvrCutSpeed=1000 out of range")},
    {"MoveOverride0",
     [](BadInputTest& t) {
         t.ReadSettings("[MachineParam]\r\nnOvrMoveSpeed=0\r\n");
         t.m_machine.MachineSetupAfterSearchOrigin();
         return t.Request(9, 1);
     },
     "9:100",
     {},
     QStringLiteral("nOvrMoveSpeed=0 out of range")},
    {"SpindleOverrideNegative",
     [](BadInputTest& t) {
         t.ReadSettings("[MachineParam]\r\nnOvrSpindleRev=-50\r\n");
         t.m_machine.MachineSetupAfterSearchOrigin();
         return t.Request(8, 1);
     },
     "8:100",
     {},
     QStringLiteral("nOvrSpindleRev=-50 out of range")},
    {"OverridesAtThePanelsLimits",
     [](BadInputTest& t) {
         t.ReadSettings(
             "[MachineParam]\r\nnOvrCutSpeed=200\r\nnOvrMoveSpeed=10\r\nnOvrSpindleRev=25\r\n");
         t.m_machine.MachineSetupAfterSearchOrigin();
         return t.Request(10, 1) + " " + t.Request(9, 1) + " " + t.Request(8, 1);
     },
     "10:200 9:10 8:25",
     {},
     QString()},
    // A machine profile: its work area becomes the converter's limits, its resolutions the
    // counts of moves, its speeds the fixed Z speed, its spindle range the spindle requests.
    {"AreaMinusInfinity",
     [](BadInputTest& t) {
         t.ReadProfile("[MachineProfile]\r\nvAreaMin=-inf\r\n");
         return t.JobParameters({20, 21, 22, 26, 27, 28});
     },
     kDefaultLimits,
     {},
     QStringLiteral("vAreaMin,vAreaMax out of range")},
    {"AreaInfinityAndHuge",
     [](BadInputTest& t) {
         t.ReadProfile("[MachineProfile]\r\nvAreaMax=inf,1e300\r\n");
         return t.JobParameters({20, 21, 22, 26, 27, 28});
     },
     kDefaultLimits,
     {},
     QStringLiteral("vAreaMin,vAreaMax out of range")},
    {"ShippedArea",
     [](BadInputTest& t) {
         t.ReadProfile(
             "[MachineProfile]\r\nvAreaMin=-650.0,-400.0,-155.0\r\n"
             "vAreaMax=650.0,400.0,155.0\r\n");
         return t.JobParameters({20, 21, 22, 26, 27, 28});
     },
     "20=-650000 21=-400000 22=-155000 26=650000 27=400000 28=155000",
     {},
     QString()},
    {"CountResolutionTiny",
     [](BadInputTest& t) {
         t.ReadProfile("[MachineProfile]\r\nvResoCC=1e-300\r\n");
         t.m_machine.SetUnitScale(10);
         t.m_machine.MoveAbsolute(12.345, 0.0, -1.0, 0.0, 0.0, 0.0, 10);
         return t.Request(kMove, 3);
     },
     "14:12345,0,-1000",
     {},
     QStringLiteral("vResoCC out of range")},
    {"MaxSpeedHuge",
     [](BadInputTest& t) {
         t.ReadProfile("[MachineProfile]\r\nvMaxSpeed=1e300\r\n");
         t.m_machine.SetZSpeedOverride(1);
         return t.WrittenTexts().empty() ? std::string() : t.WrittenTexts().back();
     },
     "!VZ30.00;",
     {},
     QStringLiteral("vMinSpeed,vMaxSpeed out of range")},
    {"MinAccelNegative",
     [](BadInputTest& t) {
         t.ReadProfile("[MachineProfile]\r\ndMinAccel=-5\r\n");
         return "dMinAccel " + QString::number(t.m_profile.dMinAccel).toStdString();
     },
     "dMinAccel 0.1",
     {},
     QStringLiteral("dMinAccel,dMaxAccel out of range")},
    {"MaxRevHuge",
     [](BadInputTest& t) {
         t.ReadProfile("[SpindleProfile1]\r\nnMaxRev=2000000000\r\n");
         t.m_machine.SetSpindleSpeed(60000);
         return t.Request(11, 2);
     },
     "11:2,5000",
     {},
     QStringLiteral("[SpindleProfile1] nMinRev,nMaxRev out of range")},
    // Events on the job road.
    {"MachineLostDuringANativeJob",
     [](BadInputTest& t) { return t.LoseTheMachineMidJob(0); },
     "after loss 0, second file not sent, result 3",
     {Stopped()},
     QStringLiteral("CCG770::SetError(0x100)")},
    {"MachineLostDuringAnNcJob",
     [](BadInputTest& t) { return t.LoseTheMachineMidJob(1); },
     "after loss 0, second file not sent, result 3",
     {Stopped()},
     QStringLiteral("CCG770::SetError(0x100)")},
    {"MachineNeverAnswers",
     [](BadInputTest& t) {
         t.m_machine.SetOutputFileList({t.m_files.Write("job.tql", "!ZEX1;")}, 0);
         kt316emu_set_fault(t.Printer(), KT316EMU_FAULT_REPLY_FAILS, kStatus);
         const int r = t.m_machine.StartOutput();
         kt316emu_clear_faults(t.Printer());
         return std::to_string(t.Writes()) + " writes, result " + std::to_string(r);
     },
     "0 writes, result 3",
     {Stopped()},
     QStringLiteral("CCG770::SetError(0x100)")},
    {"CancelWhileTheJobMoves",
     [](BadInputTest& t) {
         t.StartMoving();
         t.m_machine.m_outputRunning = 1;
         t.m_machine.CancelOutput();
         return "cancel " + std::to_string(t.CountRequests(kCancel));
     },
     "cancel 1",
     {},
     QString()},
    {"CancelWhileTheMachineMovesWithJobText",
     [](BadInputTest& t) {
         t.StartMoving();
         kt316emu_set_condition_bits(t.Printer(), kHoldsJobText);
         t.m_machine.CancelOutput();
         return "cancel " + std::to_string(t.CountRequests(kCancel));
     },
     "cancel 1",
     {},
     QString()},
    {"CancelWithNothingRunning",
     [](BadInputTest& t) {
         t.m_machine.CancelOutput();
         return "cancel " + std::to_string(t.CountRequests(kCancel));
     },
     "cancel 0",
     {},
     QString()},
    // The machine in error when the line's command is sent: a cancel or a stop ends the wait
    // for ready at once, and what would follow it (resynchronisation, pause) is not done.
    {"CancelDuringTheWaitAfterAToolChange",
     [](BadInputTest& t) { return t.EndTheWaitAfter("T2 M06", "SP2;\r", &CCG770::CancelOutput); },
     "ended at once, resyncs 0, pauses 0",
     {},
     QString()},
    {"StopDuringTheWaitAfterAWorkOffset",
     [](BadInputTest& t) { return t.EndTheWaitAfter("G55", "!CO55;", &CCG770::StopJob); },
     "ended at once, resyncs 0, pauses 0",
     {},
     QString()},
    {"CancelDuringTheWaitBeforeAPause",
     [](BadInputTest& t) { return t.EndTheWaitAfter("M00", "!PS;", &CCG770::CancelOutput); },
     "ended at once, resyncs 0, pauses 0",
     {},
     QString()},
    {"FinalizeWhileTheJobMoves",
     [](BadInputTest& t) {
         t.StartMoving();
         t.m_machine.m_outputRunning = 1;
         t.m_machine.Finalize();
         return "cancel " + std::to_string(t.CountRequests(kCancel));
     },
     "cancel 1",
     {},
     QString()},
    // The machine ends the job itself (a data skip from its panel) while the first of three
    // files is finished: nothing more is asked.
    {"MachineEndsTheJob",
     [](BadInputTest& t) {
         t.m_settings.dwCommandSet = 0;
         t.m_machine.SetOutputFileList(
             {t.m_files.Write("a.tql", "!ZEX1;"), t.m_files.Write("b.tql", "!ZEX2;"),
              t.m_files.Write("c.tql", "!ZEX3;")},
             1);
         PanelTimers panel(t.m_machine, t.m_status, [&t] {
             if (!t.StreamText().empty()) {
                 kt316emu_set_state(t.Printer(), 8);
             }
         });
         t.m_machine.StartOutput();
         return t.StreamText();
     },
     "!ZEX1;",
     {NextFile()},
     QString()},
    // Putting A on its grid keeps the exact counts of X, Y and Z.
    {"RotaryRoundingKeepsXYZ",
     [](BadInputTest& t) {
         t.m_settings.dwCommandSet = 0;
         const std::int32_t counts[4] = {12345, 6789, -4321, 12340};
         kt316emu_set_position(t.Printer(), counts);
         t.m_machine.RoundRotaryPosition();
         return t.Request(15, 4);
     },
     "15:12345,6789,-4321,12300",
     {},
     QString()},
};

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <QBuffer>

#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

constexpr unsigned kNoResponseId = 3001;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

class NativeOutputTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        m_settings.dwCommandSet = 0;
    }

    QString WriteFile(const char* name, const std::string& bytes) const {
        return m_files.Write(name, bytes);
    }

    std::vector<std::size_t> WriteLengths() const {
        std::vector<std::size_t> lengths;
        for (const std::string& text : WrittenTexts()) {
            lengths.push_back(text.size());
        }
        return lengths;
    }

    JobFolder m_files;
};

struct BlockCase {
    const char* name;
    std::string file;
    std::vector<std::size_t> writes;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class NativeBlockTest : public NativeOutputTest, public ::testing::WithParamInterface<BlockCase> {};

// The machine holds 1000 bytes, so every block waits while the polls work the text off.
TEST_P(NativeBlockTest, FileArrivesByteForByteInBlocksCutAtCommandEnds) {
    const BlockCase& c = GetParam();
    ASSERT_EQ(kt316emu_set_stream(Printer(), 1000, 1024), 1);
    m_machine.SetOutputFileList({WriteFile("job.tql", c.file)}, 0);
    PanelTimers panel(m_machine, m_status);
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_EQ(StreamText(), c.file);
    EXPECT_EQ(WriteLengths(), c.writes);
    EXPECT_TRUE(m_status.errorIds.isEmpty());
    EXPECT_GT(panel.Ticks(), 0);
    EXPECT_EQ(m_machine.WriteState(), 0);
    EXPECT_TRUE(ForeignExchangeLock(m_printer, "_USE").Held());
}

// The last ";" of the first 4096 bytes is byte 4000, the next one byte 4500.
const BlockCase kBlockCases[] = {
    {"LastSeparatorOfTheFirstBlockAtByte4000",
     "Z" + Repeat("PU100,200;", 400) + std::string(499, 'A') + ";" + std::string(499, 'B'),
     {4001, 500, 499}},
    {"BlockWithoutSeparatorIsSentWhole", std::string(5000, 'Q'), {4096, 904}},
    {"LinesEndingInCrLf", Repeat("!ZEX1Y2;\r\n", 1000), {4090, 4090, 1820}},
};
INSTANTIATE_TEST_SUITE_P(Cases, NativeBlockTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    int fault;
    std::uint32_t arg;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class NativeWriteFailureTest : public NativeOutputTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// Nothing after the failed write: no further block, no wait for the machine, a result that
// is not "done", error 256 and one message.
TEST_P(NativeWriteFailureTest, AFailedWriteStopsTheJobWithNoResponse) {
    ASSERT_EQ(kt316emu_set_stream(Printer(), 1000, 1024), 1);
    const std::string file = Repeat("!ZEX1Y2;\r\n", 2000);
    m_machine.SetOutputFileList({WriteFile("job.tql", file)}, 0);
    PanelTimers panel(m_machine, m_status);
    ASSERT_EQ(kt316emu_set_fault(Printer(), GetParam().fault, GetParam().arg), 1);
    EXPECT_EQ(m_machine.StartOutput(), 3);
    EXPECT_EQ(WrittenTexts().size(), 1u);
    EXPECT_LT(StreamText().size(), file.size());
    EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
    EXPECT_EQ(m_machine.StopWaiting(), 1);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, StoppedText(kNoResponseId));
    EXPECT_EQ(m_machine.WriteState(), 0);
    kt316emu_clear_faults(Printer());
}

const FailureCase kFailureCases[] = {
    // The first block waits for room, and whatever the panel's timers asked before, the first
    // call made while it waits finds the machine gone.
    {"UnplugWhileAWriteWaits", KT316EMU_FAULT_UNPLUG_WHILE_WRITE_WAITS, 0},
    {"WriteRefused", KT316EMU_FAULT_WRITE_FAILURE, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, NativeWriteFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancel while a block waits: the machine skips, takes the waiting block, and only then does
// the output end; the job counts as cancelled, not failed.
TEST_F(NativeOutputTest, CancelWaitsForTheWaitingWriteToEnd) {
    ASSERT_EQ(kt316emu_set_stream(Printer(), 1000, 0), 1);
    m_machine.SetOutputFileList({WriteFile("job.tql", Repeat("!ZEX1Y2;\r\n", 2000))}, 0);
    PanelTimers panel(m_machine, m_status, [this, &panel] {
        if (panel.Ticks() == 5) {
            m_machine.CancelOutput();
        }
    });
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_EQ(CountRequests(7), 1);
    EXPECT_EQ(WrittenTexts().size(), 1u);
    EXPECT_EQ(m_machine.WriteState(), 0);
    EXPECT_TRUE(m_status.errorIds.isEmpty());
    EXPECT_TRUE(m_ui.boxes.empty());
    EXPECT_EQ(m_devIo.OpenResult(), 1);
}

// A machine that never takes the waiting block: the write is ended (the device closed, which
// cancels it) before the output returns, so no record of this object is left to the library,
// not even once the object is gone.
TEST_F(NativeOutputTest, CancelEndsAWriteTheMachineNeverTakes) {
    auto machine = std::make_unique<TestMachine>();
    ASSERT_EQ(machine->Initialize(QString::fromStdString(m_printer), &m_profile, &m_settings,
                                  &m_status, &m_devIo),
              0);
    m_settings.dwCommandSet = 0;
    machine->SetOutputFileList({WriteFile("job.tql", Repeat("!ZEX1Y2;\r\n", 2000))}, 0);
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_WRITE_PENDING_FOREVER, 0), 1);
    PanelTimers panel(*machine, m_status, [&machine, &panel] {
        if (panel.Ticks() == 5) {
            machine->CancelOutput();
        }
    });
    const std::int64_t start = m_clock.NowMs();
    EXPECT_EQ(machine->StartOutput(), 3);
    EXPECT_LT(m_clock.NowMs() - start, 5000);
    EXPECT_EQ(machine->WriteState(), 0);
    EXPECT_EQ(m_devIo.OpenResult(), 0);
    EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
    machine.reset();
    kt316emu_clear_faults(Printer());
}

TEST_F(NativeOutputTest, RefusedWhileAnotherProgramUsesTheMachine) {
    m_machine.SetOutputFileList({WriteFile("job.tql", "!ZEX1;")}, 0);
    const ForeignExchangeLock other(m_printer, "_USE");
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_TRUE(WrittenTexts().empty());
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].id, 6207u);
}

// Before every file the operator is asked when the list says so; a missing file is asked
// about too: OK goes on with the next file, Cancel ends the output.
TEST_F(NativeOutputTest, QuestionsBeforeAFileDecideWhatIsSent) {
    const QString first = WriteFile("first.tql", "!ZEX1;");
    const QString missing = m_files.Path("missing.tql");
    const QString last = WriteFile("last.tql", "!ZEX3;");

    m_machine.SetOutputFileList({first, missing, last}, 1);
    m_ui.answers = {platform::kIdCancel, platform::kIdOk, platform::kIdOk, platform::kIdOk};
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_EQ(StreamText(), "!ZEX3;");
    std::vector<unsigned> asked;
    for (const ScriptedUi::Box& box : m_ui.boxes) {
        asked.push_back(box.text.startsWith(platform::LoadString(5009)) ? 5009u : 6111u);
        EXPECT_EQ(box.type, platform::kMbOkCancel | platform::kMbIconExclamation);
    }
    EXPECT_EQ(asked, (std::vector<unsigned>{6111, 6111, 5009, 6111}));
    EXPECT_TRUE(m_ui.boxes[2].text.endsWith(QStringLiteral("\r\n\r\nmissing.tql")));

    kt316emu_clear_records();
    m_ui.boxes.clear();
    m_machine.SetOutputFileList({missing, last}, 0);
    m_ui.answers = {platform::kIdCancel};
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_TRUE(WrittenTexts().empty());
    EXPECT_EQ(m_ui.boxes.size(), 1u);
}

}  // namespace

namespace {

// Where a job file meets a read error: streamed natively, converted and streamed, or
// converted into a file.
enum class Road { Native, NcStream, NcExport };

struct ReadErrorCase {
    const char* name;
    Road road;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadErrorTest : public EmulatorMachineTest,
                      public ::testing::WithParamInterface<ReadErrorCase> {
protected:
    JobFolder m_files;
};

}  // namespace

// A file whose read fails part-way is not taken for its end: the job stops there, the files
// after it are not sent, and the operator is told which file failed instead of "done".
TEST_P(ReadErrorTest, StopsTheJobAndTellsTheOperator) {
    const ReadErrorCase& c = GetParam();
    const QString failing = ReadErrorFile();
    ASSERT_FALSE(failing.isEmpty()) << "this system offers no file whose reads fail";
    m_settings.dwCommandSet = c.road == Road::Native ? 0 : 1;
    const QString next = m_files.Write("next.nc", "G00 X5\n");
    m_machine.SetOutputFileList({failing, next}, 0);
    PanelTimers panel(m_machine, m_status);
    QBuffer exported;
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    if (c.road == Road::NcExport) {
        EXPECT_EQ(m_machine.ConvertToFile(&exported), 0);
    } else {
        EXPECT_EQ(m_machine.StartOutput(), 0);
    }
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    const QString stopped = platform::LoadString(6202) + QStringLiteral("\r\n\r\n");
    EXPECT_TRUE(m_ui.boxes[0].text.startsWith(stopped + QFileInfo(failing).fileName()))
        << m_ui.boxes[0].text.toStdString();
    EXPECT_EQ(m_machine.m_cancel, 1);
    EXPECT_EQ(StreamText().find("X5"), std::string::npos);
    EXPECT_FALSE(exported.data().contains("X5"));
    for (const std::string& call : m_converter.Calls()) {
        EXPECT_EQ(call.find("X5"), std::string::npos) << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ReadErrorTest,
                         ::testing::Values(ReadErrorCase{"Native", Road::Native},
                                           ReadErrorCase{"NcStream", Road::NcStream},
                                           ReadErrorCase{"NcExport", Road::NcExport}),
                         [](const auto& info) { return std::string(info.param.name); });

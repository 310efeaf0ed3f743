#include <dlfcn.h>

#include <sstream>

#include <gtest/gtest.h>

#include <QBuffer>

#include "converter/tolvex.h"
#include "machine/ConverterApi.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

std::string g_resetText;

void RecordReset(const char* command) {
    g_resetText += command;
}

// The built converter library as it stands: the job's parameters reach it, and what its full
// reset emits leads the stream, followed by "!CO54;\n".
TEST_F(EmulatorMachineTest, TheBuiltConverterTakesTheJobsParametersAndReset) {
    // Kept open for the rest of the run, as the converter tests keep it: the C++ runtime inside
    // the library holds memory for its whole life, which would be reported once it is unloaded.
    void* tolvex = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(tolvex, nullptr);
    const auto getParameter =
        reinterpret_cast<TolvexGetParameterFn>(::dlsym(tolvex, "TOLVEX_GetParameter"));
    const auto setCallback =
        reinterpret_cast<TolvexSetCallbackFn>(::dlsym(tolvex, "TOLVEX_SetCallback"));
    const auto reset = reinterpret_cast<TolvexResetFn>(::dlsym(tolvex, "TOLVEX_Reset"));
    ASSERT_TRUE(getParameter && setCallback && reset);

    const std::int32_t position[4] = {12345, -6789, -1500, 90000};
    ASSERT_EQ(kt316emu_set_position(Printer(), position), 1);
    ConverterApi::SetLibraryName(TOLVEX_PATH);
    MachineParam settings;
    MachineStatus status;
    {
        CCG770 machine;
        ASSERT_EQ(machine.Initialize(QString::fromStdString(m_printer), &m_profile, &settings,
                                     &status, &m_devIo),
                  0);
        settings.toolComp[0].dCutter = 3.0;
        settings.stockParam[0].nToolDiaComp = 2;
        settings.eCalcType = 3;
        settings.bSkipOpBlock = 0;
        status.workOffsetCode = 54;
        kt316emu_clear_records();
        EXPECT_EQ(machine.BeginConvert(), 0);

        const std::pair<int, int> expected[] = {
            {4005, 12345}, {4006, -6789}, {4007, -1500}, {4008, 90000}, {1006, 0}, {3044, 1},
            {3048, 3000},  {3049, 0},     {3058, 2},     {3045, 1},     {3047, 1},
        };
        for (const auto& [id, value] : expected) {
            EXPECT_EQ(getParameter(id), value) << "parameter " << id;
        }
        // The reset again with the same parameters, its commands recorded here.
        g_resetText.clear();
        setCallback(&RecordReset);
        reset(2);
        setCallback(&CCG770::ConverterCallback);
        EXPECT_EQ(StreamText(), g_resetText + "!CO54;\n");
        machine.Finalize2();
    }
    ConverterApi::SetLibraryName(FakeConverter::Path());
}

// A job from a file through the built converter to the machine's stream, end to end: the
// machine at its origin, G54 at the origin, the reset's commands and "!CO54;\n" first, then
// the program's own G54 selection, the rapid and the feed move with their speeds in
// millimetres per second.
TEST_F(EmulatorMachineTest, AnNcProgramStreamsThroughTheBuiltConverter) {
    void* tolvex = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(tolvex, nullptr);
    JobFolder files;
    ASSERT_TRUE(files.IsValid());
    ConverterApi::SetLibraryName(TOLVEX_PATH);
    MachineParam settings;
    settings.dwCommandSet = 1;
    MachineStatus status;
    {
        CCG770 machine;
        ASSERT_EQ(machine.Initialize(QString::fromStdString(m_printer), &m_profile, &settings,
                                     &status, &m_devIo),
                  0);
        status.workOffsetCode = 54;
        machine.SetOutputFileList(
            {files.Write("job.nc", "G90 G54\nG00 X10. Y5.\nG01 X20. F600.\n")}, 0);
        kt316emu_clear_records();
        PanelTimers panel(machine, status);

        EXPECT_EQ(machine.StartOutput(), 0);

        EXPECT_EQ(StreamText(),
                  "!MC0;!VZ2.000;!VZ125.000;!CO54;\n"
                  "!CO54;"
                  "!VZ125.000;!ZEX10000Y5000;"
                  "!VZ10.000;!VZ10.000;!ZEX20000;");
        machine.Finalize2();
    }
    ConverterApi::SetLibraryName(FakeConverter::Path());
}

// A compensated program that ends without G40, M02 or M30: the look-ahead still holds its
// last five blocks when the file ends. A 10 mm square under G41 with a 2 mm radius (type A):
// the start-up ends 2 mm short of the first corner, each corner is joined 2 mm inside, and
// the last line ends on its own offset end.
constexpr const char* kUnterminatedProgram =
    "G90 G01 X0. Y0. Z0. F600.\nG41 D1 X10. Y0.\nY10.\nX0.\nY0.\nX10.\n";
const std::vector<std::string> kUnterminatedCommands = {
    "!MC0;",      "!VZ2.000;", "!VZ125.000;", "!CO54;\n",  "!VZ10.000;", "!VZ10.000;",
    "!ZEX0Y0Z0;", "!ZEX8000;", "!ZEY8000;",   "!ZEX2000;", "!ZEY2000;",  "!ZEX10000;"};

// The real converter and a machine bound to it; the program's files in a folder.
class BuiltConverterRoadTest : public EmulatorMachineTest,
                               public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        // Kept open for the rest of the run, as the tests above keep it.
        ASSERT_NE(::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL), nullptr);
        ASSERT_TRUE(m_files.IsValid());
        ConverterApi::SetLibraryName(TOLVEX_PATH);
        m_jobSettings.dwCommandSet = 1;
        m_jobSettings.toolComp[0].dCutter = 2.0;
        ASSERT_EQ(m_job.Initialize(QString::fromStdString(m_printer), &m_profile, &m_jobSettings,
                                   &m_jobStatus, &m_devIo),
                  0);
        m_jobStatus.workOffsetCode = 54;
        kt316emu_clear_records();
    }

    void TearDown() override {
        m_job.Finalize2();
        ConverterApi::SetLibraryName(FakeConverter::Path());
        EmulatorMachineTest::TearDown();
    }

    JobFolder m_files;
    MachineParam m_jobSettings;
    MachineStatus m_jobStatus;
    CCG770 m_job;
};

// Streaming, export and Test Cutting alike send what the look-ahead holds at the end of the
// file, before the job counts as done.
TEST_P(BuiltConverterRoadTest, TheEndOfTheFileSendsWhatTheLookAheadHolds) {
    const std::string road = GetParam();
    const QString path = m_files.Write("square.nc", kUnterminatedProgram);
    m_job.SetOutputFileList({path}, 0);
    PanelTimers panel(m_job, m_jobStatus);
    std::vector<std::string> commands;
    if (road == "Streaming") {
        EXPECT_EQ(m_job.StartOutput(), 0);
        commands = WrittenTexts();
    } else if (road == "Export") {
        QBuffer file;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(m_job.ConvertToFile(&file), 0);
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].id, 6203u);
        std::string lines;
        for (const std::string& command : kUnterminatedCommands) {
            lines += command + "\r\n";
        }
        EXPECT_EQ(file.data().toStdString(), lines);
        return;
    } else {
        EXPECT_EQ(m_job.BeginConvert(), 0);
        std::istringstream program(kUnterminatedProgram);
        for (std::string line; std::getline(program, line);) {
            m_job.ConvertLine(line + "\r\n", 1);
        }
        EXPECT_EQ(m_job.FlushConvert(), 0);
        commands = WrittenTexts();
    }
    EXPECT_EQ(commands, kUnterminatedCommands);
    EXPECT_EQ(m_job.IsConvertError(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, BuiltConverterRoadTest,
                         ::testing::Values("Streaming", "Export", "TestCutting"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

#include <dlfcn.h>

#include <sstream>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTimer>

#include "converter/tolvex.h"
#include "machine/ConverterApi.h"
#include "platform/PumpMessages.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

std::string g_resetText;

void RecordReset(const char* command) {
    g_resetText += command;
}

// The built converter library as it stands: the job's parameters reach it, the profile's work
// area as its limits among them, and what its full reset emits leads the stream, followed by
// "!CO54;\n".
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
    m_profile.area = AxisRange({-210.5, -120.25, -75.0}, {230.0, 140.125, 5.5});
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
            {4005, 12345}, {4006, -6789}, {4007, -1500}, {4008, 90000}, {1006, 0},  {3044, 1},
            {3048, 3000},  {3049, 0},     {3058, 2},     {3045, 1},     {3047, 1},  {20, -210500},
            {21, -120250}, {22, -75000},  {26, 230000},  {27, 140125},  {28, 5500},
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

// A machine bound to the built converter, for whole jobs from files.
class BuiltConverterTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        m_tolvex = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_tolvex, nullptr);
        ASSERT_TRUE(m_files.IsValid());
        ConverterApi::SetLibraryName(TOLVEX_PATH);
        ASSERT_EQ(kt316emu_set_command_set(Printer(), 1), 1);
        ASSERT_EQ(m_ncMachine.Initialize(QString::fromStdString(m_printer), &m_profile,
                                         &m_ncSettings, &m_ncStatus, &m_devIo),
                  0);
        m_ncStatus.workOffsetCode = 54;
    }
    void TearDown() override {
        m_ncMachine.Finalize2();
        ConverterApi::SetLibraryName(FakeConverter::Path());
        EmulatorMachineTest::TearDown();
    }

    void* m_tolvex = nullptr;
    JobFolder m_files;
    MachineParam m_ncSettings;
    MachineStatus m_ncStatus;
    CCG770 m_ncMachine;
};

// A job from a file through the built converter to the machine's stream, end to end: the
// machine at its origin, G54 at the origin, the reset's commands and "!CO54;\n" first, then
// the program's own G54 selection, the rapid and the feed move with their speeds in
// millimetres per second.
TEST_F(BuiltConverterTest, AnNcProgramStreamsThroughTheBuiltConverter) {
    m_ncMachine.SetOutputFileList(
        {m_files.Write("job.nc", "G90 G54\nG00 X10. Y5.\nG01 X20. F600.\n")}, 0);
    kt316emu_clear_records();
    PanelTimers panel(m_ncMachine, m_ncStatus);

    EXPECT_EQ(m_ncMachine.StartOutput(), 0);

    EXPECT_EQ(StreamText(),
              "!MC0;!VZ2.000;!VZ125.000;!CO54;\n"
              "!CO54;"
              "!VZ125.000;!ZEX10000Y5000;"
              "!VZ10.000;!VZ10.000;!ZEX20000;");
}

// A cancel asked for by a timer while a long program converts is dispatched by the converter's
// pump within the pump interval, although the pump dispatches only every few milliseconds,
// and the job stops there. Every look at the coarse clock costs a virtual millisecond.
TEST_F(BuiltConverterTest, ACancelFromATimerStopsALongConversionWithinThePumpInterval) {
    std::string program;
    for (int i = 1; i <= 5000; ++i) {
        program += "G01 X" + std::to_string(i) + ". F600.\n";
    }
    ASSERT_EQ(kt316emu_set_stream(Printer(), 1u << 30, 1u << 30), 1);
    m_ncMachine.SetOutputFileList({m_files.Write("long.nc", program)}, 0);
    kt316emu_clear_records();
    std::int64_t askedAt = 0;
    std::int64_t seenAt = 0;
    std::size_t streamedWhenSeen = 0;
    m_clock.SetCoarseReadStep(1);
    m_clock.At(300, [&] {
        askedAt = m_clock.NowMs();
        QTimer::singleShot(0, [&] {
            seenAt = m_clock.NowMs();
            streamedWhenSeen = StreamText().size();
            m_ncMachine.CancelOutput();
        });
    });

    EXPECT_EQ(m_ncMachine.StartOutput(), 0);
    m_clock.SetCoarseReadStep(0);

    ASSERT_GT(askedAt, 0);
    ASSERT_GT(seenAt, 0);
    EXPECT_LE(seenAt - askedAt, platform::kPumpIntervalMs + 1);
    // Nothing of the program reached the machine after the cancel, and most of it never did.
    EXPECT_EQ(StreamText().size(), streamedWhenSeen);
    EXPECT_EQ(StreamText().find("X5000000"), std::string::npos);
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

class BuiltConverterRoadTest : public BuiltConverterTest,
                               public ::testing::WithParamInterface<const char*> {};

// Streaming, export and Test Cutting alike send what the look-ahead holds at the end of the
// file, before the job counts as done.
TEST_P(BuiltConverterRoadTest, TheEndOfTheFileSendsWhatTheLookAheadHolds) {
    const std::string road = GetParam();
    m_ncSettings.toolComp[0].dCutter = 2.0;
    const QString path = m_files.Write("square.nc", kUnterminatedProgram);
    m_ncMachine.SetOutputFileList({path}, 0);
    kt316emu_clear_records();
    PanelTimers panel(m_ncMachine, m_ncStatus);
    std::vector<std::string> commands;
    if (road == "Streaming") {
        EXPECT_EQ(m_ncMachine.StartOutput(), 0);
        commands = WrittenTexts();
    } else if (road == "Export") {
        QBuffer file;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(m_ncMachine.ConvertToFile(&file), 0);
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].id, 6203u);
        // A file holds each command on a line of its own: a command's own line end gives way
        // to the file's.
        std::string lines;
        for (std::string command : kUnterminatedCommands) {
            if (command.ends_with('\n')) {
                command.pop_back();
            }
            lines += command + "\r\n";
        }
        EXPECT_EQ(file.data().toStdString(), lines);
        return;
    } else {
        EXPECT_EQ(m_ncMachine.BeginConvert(), 0);
        std::istringstream program(kUnterminatedProgram);
        for (std::string line; std::getline(program, line);) {
            m_ncMachine.ConvertLine(line + "\r\n", 1);
        }
        EXPECT_EQ(m_ncMachine.FlushConvert(), 0);
        commands = WrittenTexts();
    }
    EXPECT_EQ(commands, kUnterminatedCommands);
    EXPECT_EQ(m_ncMachine.IsConvertError(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, BuiltConverterRoadTest,
                         ::testing::Values("Streaming", "Export", "TestCutting"),
                         [](const auto& info) { return std::string(info.param); });

// A native plotter file, one command a line, through the built converter set to native text:
// the machine's stream carries the moves of its strokes after the converter's reset and the
// program's "!CO54;\n". The program never sets the input language itself; a client of the
// library does.
TEST_F(BuiltConverterTest, ANativePlotterFileStreamsAsItsMoves) {
    const auto setParameter =
        reinterpret_cast<TolvexSetParameterFn>(::dlsym(m_tolvex, "TOLVEX_SetParameter"));
    const auto getParameter =
        reinterpret_cast<TolvexGetParameterFn>(::dlsym(m_tolvex, "TOLVEX_GetParameter"));
    ASSERT_TRUE(setParameter && getParameter);
    const int language = getParameter(1008);
    const int mode = getParameter(2000);
    setParameter(1008, 0);
    setParameter(2000, 1);
    m_ncMachine.SetOutputFileList(
        {m_files.Write("job.plt", "PA1000,0;\nPD;\nPR0,500;\nPU;\nPA0,0;\n")}, 0);
    EXPECT_EQ(m_ncMachine.StartOutput(), 0);
    setParameter(1008, language);
    setParameter(2000, mode);
    const std::string stream = StreamText();
    const std::string moves = stream.substr(stream.find("!CO54;\n") + 7);
    // The first move finds the spindle without a speed and keeps it off; lowering the pen where
    // it stands sends its Z segment and then segments that move no axis.
    EXPECT_EQ(moves,
              "!MC0;"
              "!VZ125.000;!ZEX10000Z50000;"
              "!VZ2.000;!ZEZ0;!ZE;!ZE;!ZEY5000;"
              "!VZ125.000;!ZEZ50000;!ZEX0Y0;");
}

}  // namespace

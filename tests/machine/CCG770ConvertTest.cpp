#include <clocale>
#include <ostream>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include <QBuffer>

#include "machine/SlotProtocol.h"
#include "platform/MessageBoxCodes.h"
#include "platform/PumpMessages.h"
#include "platform/StringTable.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

constexpr unsigned kNoResponseId = 3001;

std::vector<std::string> SplitCrLf(const QByteArray& bytes) {
    std::vector<std::string> lines;
    const std::string text = bytes.toStdString();
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// NC programs through the stand-in converter to the emulated machine.
class NcOutputTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        m_settings.dwCommandSet = 1;
    }

    QString WriteFile(const char* name, const std::string& bytes) const {
        return m_files.Write(name, bytes);
    }

    // The bulk writes ("W:" and the text) and the requests other than the status request
    // ("R:" and the code), in the order the machine saw them.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const EmuCall& c : Calls()) {
            if (c.call == KT316EMU_CALL_WRITE) {
                events.push_back("W:" + std::string(c.data.begin(), c.data.end()));
            } else if (c.call == KT316EMU_CALL_WRITESLOT && !c.data.empty() && c.data[0] > 1) {
                events.push_back("R:" + std::to_string(c.data[0]));
            }
        }
        return events;
    }

    JobFolder m_files;
};

// The machine is at machine counts (12345, -6789, -1500, 90000); G55 lies 1000 counts further
// along X. The parameters come from the settings, the reset's commands and "!CO54;\n" lead the
// stream, the converter learns the position again after the tool change (in G54) and after
// "!CO55;" (in G55), "!PS;" becomes request 5, and the line that the look-ahead holds is sent
// at the end of the file.
TEST_F(NcOutputTest, ProgramStreamsWithItsParametersResetAndResynchronisation) {
    const std::int32_t position[4] = {12345, -6789, -1500, 90000};
    ASSERT_EQ(kt316emu_set_position(Printer(), position), 1);
    std::uint8_t image[588];
    ASSERT_EQ(kt316emu_get_param_image(Printer(), image), 1);
    image[152 + 48 + 2] = 0x03;  // USR3PROF word 12, G55 X: 1000, big-endian
    image[152 + 48 + 3] = 0xE8;
    ASSERT_EQ(kt316emu_set_param_image(Printer(), image), 1);
    m_settings.bCutterCompType = 1;
    m_settings.toolComp[0].dCutter = 3.0;
    m_settings.toolComp[7].dCutter = 0.5;
    m_settings.stockParam[0].nToolDiaComp = 2;
    m_settings.stockParam[1].nToolDiaComp = -3;
    m_settings.stockParam[3].nToolDiaComp = 4;
    m_settings.eCalcType = 2;
    m_settings.bSkipOpBlock = 1;

    m_converter.OnReset("!MC0;|!VZ2.000;|!VZ125.000;");
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    m_converter.OnLine("T2 M06", "SP2;\r");
    m_converter.OnLine("G55", "!CO55;");
    m_converter.OnLine("M00", "!ZEY5;|!PS;");
    m_converter.OnLine("G01 X2", "!ZEX2000;", 0, 1);
    m_machine.SetOutputFileList({WriteFile("job.nc", "G00 X1\nT2 M06\nG55\nM00\nG01 X2\n")}, 0);
    // The operator resumes the paused job.
    PanelTimers panel(m_machine, m_status, [this] {
        if (m_status.paused) {
            m_machine.Transact(slot::kResume, 0, 0, nullptr, 0);
        }
    });

    EXPECT_EQ(m_machine.StartOutput(), 0);

    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "W:!MC0;", "W:!VZ2.000;", "W:!VZ125.000;", "W:!CO54;\n", "W:!ZEX1000;",
                            "W:SP2;\r", "W:!CO55;", "W:!ZEY5;", "R:5", "R:6", "W:!ZEX2000;"}));
    const std::vector<std::string> position54 = {
        "SetParameter(4005,12345)", "SetParameter(4006,-6789)", "SetParameter(4007,-1500)",
        "SetParameter(4008,90000)"};
    std::vector<std::string> expected = position54;
    // The work area of the profile, lower and upper end of X, Y and Z.
    const std::vector<std::string> job = {"SetParameter(20,-650000)",
                                          "SetParameter(26,650000)",
                                          "SetParameter(21,-400000)",
                                          "SetParameter(27,400000)",
                                          "SetParameter(22,-155000)",
                                          "SetParameter(28,155000)",
                                          "SetParameter(1006,0)",
                                          "SetParameter(3044,1)",
                                          "SetParameter(3048,3000)",
                                          "SetParameter(3049,0)",
                                          "SetParameter(3050,0)",
                                          "SetParameter(3051,0)",
                                          "SetParameter(3052,0)",
                                          "SetParameter(3053,0)",
                                          "SetParameter(3054,0)",
                                          "SetParameter(3055,500)",
                                          "SetParameter(3058,2)",
                                          "SetParameter(3059,0)",
                                          "SetParameter(3060,0)",
                                          "SetParameter(3061,4)",
                                          "SetParameter(3045,3)",
                                          "SetParameter(3047,0)",
                                          "Reset(2)",
                                          "ExecConvert(G00 X1)",
                                          "ExecConvert(T2 M06)"};
    expected.insert(expected.end(), job.begin(), job.end());
    expected.insert(expected.end(), position54.begin(), position54.end());
    const std::vector<std::string> rest = {"Reset(4)",
                                           "ExecConvert(G55)",
                                           "SetParameter(4005,11345)",
                                           "SetParameter(4006,-6789)",
                                           "SetParameter(4007,-1500)",
                                           "SetParameter(4008,90000)",
                                           "Reset(4)",
                                           "ExecConvert(M00)",
                                           "ExecConvert(G01 X2)",
                                           "Reset(8)"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(m_converter.Calls(), expected);
    EXPECT_EQ(m_status.workOffsetCode, 55);
    EXPECT_TRUE(m_ui.boxes.empty());
}

struct CutterCase {
    double millimetres;
    int thousandths;
};

void PrintTo(const CutterCase& c, std::ostream* os) {
    *os << c.millimetres << " mm";
}

class CutterDiameterTest : public NcOutputTest, public ::testing::WithParamInterface<CutterCase> {};

// Diameters that binary fractions cannot hold exactly still reach the converter as written.
TEST_P(CutterDiameterTest, ReachesTheConverterInThousandthsAsWritten) {
    m_settings.toolComp[0].dCutter = GetParam().millimetres;
    m_settings.toolComp[7].dCutter = -GetParam().millimetres;
    EXPECT_EQ(m_machine.BeginConvert(), 0);
    EXPECT_EQ(m_converter.Parameter(3048), GetParam().thousandths);
    EXPECT_EQ(m_converter.Parameter(3055), -GetParam().thousandths);
}

INSTANTIATE_TEST_SUITE_P(Diameters, CutterDiameterTest,
                         ::testing::Values(CutterCase{1.005, 1005}, CutterCase{2.01, 2010},
                                           CutterCase{0.001, 1}, CutterCase{3.0, 3000},
                                           CutterCase{0.0, 0}));

// The dry run fixes the Z speed at the profile's maximum (1800 mm/min), in the C locale
// whatever the process locale, and drops the converter's own Z speeds until it ends.
TEST_F(NcOutputTest, ZSpeedOverrideWritesTheFixedSpeedOnceAndDropsTheConverters) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "locale de_DE.UTF-8 missing: run scripts/setup-debian.sh";
    m_status.workOffsetCode = 54;
    m_converter.OnLine("G01 Z-1", "!VZ0.500;|!ZEZ-1000;");
    m_converter.OnLine("G01 Z-2", "!VZ0.500;|!ZEZ-2000;");
    EXPECT_EQ(m_machine.BeginConvert(), 0);
    m_machine.SetZSpeedOverride(1);
    m_machine.ConvertLine("G01 Z-1\r", 0);
    m_machine.SetZSpeedOverride(0);
    m_machine.ConvertLine("G01 Z-2\r", 0);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(WrittenTexts(), (std::vector<std::string>{"!CO54;\n", "!VZ30.00;", "!ZEZ-1000;",
                                                        "!VZ0.500;", "!ZEZ-2000;"}));
}

// Export writes one command per line, CR LF ended, exactly the commands streaming writes.
TEST_F(NcOutputTest, ExportWritesTheSameCommandsAsStreaming) {
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    m_converter.OnLine("T1 M06", "SP1;\r");
    m_converter.OnLine("G56", "!CO56;");
    m_converter.OnLine("G01 Y2", "!VZ2.000;|!ZEY2000;");
    m_machine.SetOutputFileList({WriteFile("job.nc", "G00 X1\nT1 M06\nG56\nG01 Y2\n")}, 0);

    m_status.workOffsetCode = 54;
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(m_machine.ConvertToFile(&file), 0);
    file.close();
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].id, 6203u);
    EXPECT_TRUE(WrittenTexts().empty());

    EXPECT_EQ(m_machine.StartOutput(), 0);
    // A command written with its own line end ("!CO54;\n") is one CR LF line of the file.
    std::vector<std::string> written = WrittenTexts();
    for (std::string& text : written) {
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
    }
    EXPECT_EQ(SplitCrLf(file.data()), written);
    EXPECT_EQ(written.size(), 6u);
}

struct ExportEndCase {
    const char* name;
    bool missingFile;
    bool cancel;
    bool useLockBusy;
    std::vector<unsigned> boxes;  // string ids, 0 for a question given its text
};

void PrintTo(const ExportEndCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportEndTest : public NcOutputTest, public ::testing::WithParamInterface<ExportEndCase> {};

// However the export ends, a later test cutting goes to the machine, not into the closed
// file, and the progress reads zero.
TEST_P(ExportEndTest, ExportModeEndsWithTheExport) {
    const ExportEndCase& c = GetParam();
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    m_converter.OnLine("G00 X2", "!ZEX2000;");
    const QString path = c.missingFile ? m_files.Path("missing.nc")
                                       : WriteFile("job.nc", "G00 X1\nG00 X1\nG00 X1\n");
    m_machine.SetOutputFileList({path}, 0);
    m_ui.answers = {platform::kIdCancel};
    std::unique_ptr<ForeignExchangeLock> other;
    if (c.useLockBusy) {
        other = std::make_unique<ForeignExchangeLock>(m_printer, "_USE");
        ASSERT_TRUE(other->Held());
    }
    bool exporting = true;
    // Each line takes a pump interval, so the panel's timer runs between the lines.
    m_clock.SetCoarseReadStep(platform::kPumpIntervalMs);
    PanelTimers panel(m_machine, m_status, [this, &c, &exporting] {
        if (c.cancel && exporting) {
            m_machine.CancelOutput();
        }
    });
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(m_machine.ConvertToFile(&file), 0);
    exporting = false;
    file.close();
    const QByteArray exported = file.data();

    std::vector<unsigned> boxes;
    for (const ScriptedUi::Box& box : m_ui.boxes) {
        boxes.push_back(box.id);
    }
    EXPECT_EQ(boxes, c.boxes);
    other.reset();

    m_machine.BeginConvert();
    m_machine.ConvertLine("G00 X2\r", 0);
    EXPECT_EQ(file.data(), exported);
    ASSERT_FALSE(WrittenTexts().empty());
    EXPECT_EQ(WrittenTexts().back(), "!ZEX2000;");
    int number = -1, count = -1, percent = -1;
    QString name = QStringLiteral("x");
    m_machine.GetConvertProgress(number, count, name, percent);
    EXPECT_EQ(std::tie(number, count, percent), std::make_tuple(0, 0, 0));
    EXPECT_TRUE(name.isEmpty());
}

const ExportEndCase kExportEndCases[] = {
    {"Done", false, false, false, {6203}},
    {"Cancelled", false, true, false, {6202}},
    {"MissingFileAnsweredCancel", true, false, false, {0}},
    // Refused without its "!CO" line: the refusal is reported, not "Output is done."
    {"UseLockBusy", false, false, true, {6207}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ExportEndTest, ::testing::ValuesIn(kExportEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The progress of an export as the Export dialog's timer reads it: an empty file is no
// trouble, a file of three two-byte lines reads 0, 33 and 66 per cent before its lines. Each
// line takes a pump interval here, so the timer runs between any two lines.
TEST_F(NcOutputTest, ExportProgressPerFileAndLine) {
    m_clock.SetCoarseReadStep(platform::kPumpIntervalMs);
    for (const char* line : {"A", "B", "C"}) {
        m_converter.OnLine(line, "!ZEX1;");
    }
    m_machine.SetOutputFileList({WriteFile("empty.nc", ""), WriteFile("three.nc", "A\nB\nC\n")}, 0);
    std::set<std::tuple<int, int, QString, int>> seen;
    PanelTimers panel(m_machine, m_status, [this, &seen] {
        int number = 0, count = 0, percent = 0;
        QString name;
        m_machine.GetConvertProgress(number, count, name, percent);
        seen.insert({number, count, name, percent});
    });
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(m_machine.ConvertToFile(&file), 0);
    const std::set<std::tuple<int, int, QString, int>> expected = {
        {2, 2, QStringLiteral("three.nc"), 0},
        {2, 2, QStringLiteral("three.nc"), 33},
        {2, 2, QStringLiteral("three.nc"), 66},
    };
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].id, 6203u);
}

// A converter error stops the output at its line and names the error (23: 3308).
TEST_F(NcOutputTest, ConverterErrorStopsTheOutputAtItsLine) {
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    m_converter.OnLine("G99", "", 23);
    m_converter.OnLine("G01 X2", "!ZEX2000;");
    m_machine.SetOutputFileList({WriteFile("job.nc", "G00 X1\nG99\nG01 X2\n")}, 0);
    EXPECT_EQ(m_machine.StartOutput(), 0);
    const std::vector<std::string> calls = m_converter.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExecConvert(G01 X2)"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExecConvert(G99)"), 1);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, StoppedText(3308));
    EXPECT_EQ(m_machine.m_cancel, 1);
}

// The machine is unplugged at the write of the third command: the output ends there with
// error 256, one message and a result that is not "done".
TEST_F(NcOutputTest, UnplugMidJobEndsItWithNoResponse) {
    const char* lines[] = {"L1", "L2", "L3", "L4", "L5"};
    std::string program;
    for (const char* line : lines) {
        m_converter.OnLine(line, (std::string("!ZEX") + line + ";").c_str());
        program += std::string(line) + "\n";
    }
    m_machine.SetOutputFileList({WriteFile("job.nc", program)}, 0);
    // Four calls for the position, one for "!CO54;\n", one per command.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 8), 1);
    EXPECT_EQ(m_machine.StartOutput(), 3);
    EXPECT_EQ(StreamText(), "!CO54;\n!ZEXL1;!ZEXL2;");
    const std::vector<std::string> calls = m_converter.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExecConvert(L3)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExecConvert(L4)"), 0);
    EXPECT_TRUE(m_status.errorIds.contains(kNoResponseId));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, StoppedText(kNoResponseId));
    kt316emu_clear_faults(Printer());
}

// The program exports the converter's pump: events wait no longer than the next command.
// The pump dispatches once its interval has passed; here each look at the clock takes that long.
TEST_F(NcOutputTest, TheConverterDispatchesEventsThroughTheProgramsPump) {
    EXPECT_TRUE(m_converter.PumpFound());
    m_clock.SetCoarseReadStep(platform::kPumpIntervalMs);
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    int fired = 0;
    QTimer::singleShot(0, [&fired] { ++fired; });
    m_machine.ConvertLine("G00 X1\r", 0);
    EXPECT_EQ(fired, 1);
}

}  // namespace

/*
 * Steps, runs, dry-runs and stops test cuts through CTestCuttingDlg with the machine on the
 * emulator. Results are read on three sides: the blocks handed to the converter, the stream and
 * requests that reached the emulator, and the dialog's own state. A test writes its job files,
 * opens the dialog on them and, where blocks are to be sent, puts PanelTimers in place before it
 * clicks. A click on Run or Dry Run returns only when the run is over, so whatever has to happen
 * during a run is done in the PanelTimers callback.
 */
#include <memory>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/CIconListBox.h"
#include "dialogs/CStopCuttingDlg.h"
#include "dialogs/CTestCuttingDlg.h"
#include "dialogs/CuttingTexts.h"
#include "machine/SlotProtocol.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/CuttingTestSupport.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

using platform::FindControl;
using platform::LoadString;

// Builds a program of CRLF lines in which only the first block can be replaced: Lines(3) gives N1,
// N2, N3. A count below 2 still gives the first line.
std::string Lines(int count, const std::string& first = "N1") {
    std::string text = first + "\r\n";
    for (int i = 2; i <= count; ++i) {
        text += "N" + std::to_string(i) + "\r\n";
    }
    return text;
}

class TestCuttingTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        m_settings.dwCommandSet = 1;
        // The dry run test expects this Z maximum in the stream as !VZ30.00;, which is 1800 / 60.
        m_profile.speed.max[2] = 1800.0;
    }

    // The file list goes to the machine before the dialog is built over it. Without a panel
    // argument the link's callbacks are empty.
    void Open(const QStringList& files, CTestCuttingDlg::PanelLink panel = {}) {
        m_machine.SetOutputFileList(files, 0);
        m_dialog = std::make_unique<CTestCuttingDlg>(
            MachineRecords{&m_profile, &m_settings, &m_status, &m_machine}, std::move(panel));
        m_dialog->show();
    }

    // The first line number shown and the highlighted block.
    std::pair<int, QString> Window() const {
        // A preview row starts with its line number, right-aligned in eight characters, then a
        // bar: "       1|G01 X1" yields 1.
        const QString text = m_dialog->PreviewText();
        return {text.left(8).trimmed().toInt(), m_dialog->Highlighted().trimmed()};
    }

    // Picks the program blocks out of the converter's call log. Only lines that begin with N, G or
    // M count, so a test program has to use these letters or its blocks are missed here.
    std::vector<std::string> Converted() const {
        std::vector<std::string> lines;
        for (const std::string& call : m_converter.Calls()) {
            if (call.rfind("ExecConvert(N", 0) == 0 || call.rfind("ExecConvert(G", 0) == 0 ||
                call.rfind("ExecConvert(M", 0) == 0) {
                lines.push_back(call);
            }
        }
        return lines;
    }

    bool Enabled(int id) const { return FindControl<QWidget>(m_dialog.get(), id)->isEnabled(); }

    ScriptedMessageBoxes m_boxes;
    JobFolder m_files;
    // Declared last and so destroyed first, while the job folder, the scripted boxes and the base
    // fixture's machine and records still exist.
    std::unique_ptr<CTestCuttingDlg> m_dialog;
};

// One row of the window test: the number of Step clicks, then the line number expected at the top
// and the block expected to be highlighted.
struct WindowCase {
    int steps;
    int firstShown;
    const char* highlighted;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.steps << " steps";
}

class WindowTest : public TestCuttingTest, public ::testing::WithParamInterface<WindowCase> {};

// A 30-line file: the window keeps three sent lines above the next block until the end.
TEST_P(WindowTest, EachStepSendsOneBlockAndTheWindowFollows) {
    const WindowCase& c = GetParam();
    Open({m_files.Write("thirty.nc", Lines(30))});
    PanelTimers panel(m_machine, m_status);
    for (int i = 0; i < c.steps; ++i) {
        Click(m_dialog.get(), CTestCuttingDlg::kStepId);
        // Counted after each click, so a step that sends two blocks cannot be evened out by one
        // that sends none.
        EXPECT_EQ(static_cast<int>(Converted().size()), i + 1);
    }
    EXPECT_EQ(Converted().back(), "ExecConvert(N" + std::to_string(c.steps) + ")");
    const auto [first, highlighted] = Window();
    EXPECT_EQ(first, c.firstShown);
    EXPECT_EQ(highlighted, QString::fromLatin1(c.highlighted));
    EXPECT_EQ(m_dialog->PreviewText().count(QLatin1Char('\n')), 10);
    EXPECT_FALSE(Enabled(CTestCuttingDlg::kCancelTestId));
    EXPECT_TRUE(Enabled(CTestCuttingDlg::kQuitCuttingId));
}

// The top row is the next block less three, held between 1 and 20. After 4 steps N5 is next and 5
// - 3 = 2; after 22 steps 23 - 3 = 20; after 29 steps 27 would leave empty rows, so it stays 20.
// After 1 step it cannot go below 1.
const WindowCase kWindowCases[] = {
    {1, 1, "N2"}, {3, 1, "N4"}, {4, 2, "N5"}, {22, 20, "N23"}, {29, 20, "N30"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowTest, ::testing::ValuesIn(kWindowCases));

// Three steps finish the three-line file: the pass state becomes 1, the file's icon goes back to
// pending and the highlight returns to the first block. A fourth step would send the file again,
// so it has to ask, and Cancel leaves the count of converted blocks at 3.
TEST_F(TestCuttingTest, TheLastBlockFinishesThePassAndTheNextStepAsksFirst) {
    const std::string longBlock = "G01 X1 Y2 Z3 F100 ( a comment that runs past the window )";
    Open({m_files.Write("three.nc", longBlock + "\r\nN2\r\nN3\r\n")});
    PanelTimers panel(m_machine, m_status);
    // A row is cut at 50 characters: eight for the number, one for the bar and 41 of the block,
    // hence the left(41) for the highlighted text further down.
    EXPECT_EQ(m_dialog->PreviewText().section(QLatin1Char('\n'), 0, 0),
              QString::fromStdString("       1|" + longBlock).left(50));
    auto* files = FindControl<CIconListBox>(m_dialog.get(), CTestCuttingDlg::kFileListId);
    Click(m_dialog.get(), CTestCuttingDlg::kStepId);
    EXPECT_EQ(files->ItemBitmap(0), CTestCuttingDlg::kRunningBitmap);
    // The cut is for display only; the converter gets all 57 characters of the block.
    EXPECT_EQ(Converted().front(), "ExecConvert(" + longBlock + ")");
    Click(m_dialog.get(), CTestCuttingDlg::kStepId);
    Click(m_dialog.get(), CTestCuttingDlg::kStepId);
    EXPECT_EQ(m_dialog->m_passState, 1);
    EXPECT_EQ(files->ItemBitmap(0), CTestCuttingDlg::kPendingBitmap);
    EXPECT_EQ(Window().second, QString::fromStdString(longBlock).left(41).trimmed());
    EXPECT_TRUE(Enabled(CTestCuttingDlg::kCancelTestId));

    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is still being handled.
    m_boxes.answers.push_back(platform::kIdCancel);
    Click(m_dialog.get(), CTestCuttingDlg::kStepId);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, LoadString(cut_ids::kOutputAgain));
    EXPECT_EQ(Converted().size(), 3u);
}

TEST_F(TestCuttingTest, RunStopsPausedAtM00UntilPauseIsPressedAgain) {
    m_converter.OnLine("M00", "!PS;");
    Open({m_files.Write("m00.nc", "G00 X1\r\nM00\r\nG00 X2\r\n")});
    int pausedTicks = 0;
    PanelTimers panel(m_machine, m_status, [&] {
        // The pause is held for three ticks to show that the third block does not slip through.
        // The counter equals 3 only once, so Pause is pressed a single time even if further paused
        // ticks follow.
        if (m_status.paused && ++pausedTicks == 3) {
            EXPECT_EQ(Converted().size(), 2u);
            EXPECT_TRUE(
                FindControl<QPushButton>(m_dialog.get(), CTestCuttingDlg::kPauseId)->isChecked());
            Click(m_dialog.get(), CTestCuttingDlg::kPauseId);
        }
    });
    Click(m_dialog.get(), CTestCuttingDlg::kRunId);
    EXPECT_GE(pausedTicks, 3);
    EXPECT_EQ(Converted().size(), 3u);
    EXPECT_EQ(CountRequests(slot::kPause), 1);
    EXPECT_EQ(CountRequests(slot::kResume), 1);
    // The converter's pause command is turned into a pause request and must not appear in the data
    // stream.
    EXPECT_EQ(StreamText().find("!PS"), std::string::npos);
    EXPECT_EQ(m_dialog->m_passState, 1);
}

TEST_F(TestCuttingTest, APausedRunEndsOnceTheMachineIsLost) {
    m_converter.OnLine("M00", "!PS;");
    Open({m_files.Write("m00.nc", "G00 X1\r\nM00\r\nG00 X2\r\n")});
    // Nobody presses Pause here. The run has to notice the unplugged machine by itself, or the
    // click on Run would not return.
    PanelTimers panel(m_machine, m_status, [&] {
        if (m_status.paused) {
            kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
        }
    });
    Click(m_dialog.get(), CTestCuttingDlg::kRunId);
    // The flags are counted from 0, so number 9 lies at index 8.
    EXPECT_EQ(m_status.stateFlags[9 - 1], 1);
    EXPECT_EQ(Converted().size(), 2u);
}

TEST_F(TestCuttingTest, DryRunSendsTheFastZSpeedAndDropsTheProgramsOwn) {
    // The block converts to a speed and a move, so the test can tell that the dry run replaces the
    // first and lets the second through.
    m_converter.OnLine("G01 Z-1", "!VZ5;|!ZEZ-1000;");
    Open({m_files.Write("dry.nc", "G01 Z-1\r\n")});
    PanelTimers panel(m_machine, m_status);
    m_boxes.answers.push_back(platform::kIdYes);
    Click(m_dialog.get(), CTestCuttingDlg::kDryRunId);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, LoadString(cut_ids::kDryRunWarning));
    const std::string stream = StreamText();
    EXPECT_NE(stream.find("!VZ30.00;"), std::string::npos) << stream;
    EXPECT_NE(stream.find("!ZEZ-1000;"), std::string::npos) << stream;
    EXPECT_EQ(stream.find("!VZ5;"), std::string::npos) << stream;
    EXPECT_FALSE(FindControl<QPushButton>(m_dialog.get(), CTestCuttingDlg::kDryRunId)->isChecked());
    EXPECT_EQ(m_dialog->m_dryRun, 0);

    // Afterwards the program's own Z speed goes through again.
    m_boxes.answers.push_back(platform::kIdOk);
    Click(m_dialog.get(), CTestCuttingDlg::kStepId);
    // The check above found no !VZ5; in the stream, so the one found now was sent by this step.
    EXPECT_NE(StreamText().find("!VZ5;"), std::string::npos);
}

TEST_F(TestCuttingTest, ARefusedDryRunSendsNothing) {
    // The click itself presses the button down; a No has to bring it up again and end the run
    // before the first block is converted.
    Open({m_files.Write("dry.nc", "G01 Z-1\r\n")});
    m_boxes.answers.push_back(platform::kIdNo);
    Click(m_dialog.get(), CTestCuttingDlg::kDryRunId);
    EXPECT_TRUE(Converted().empty());
    EXPECT_FALSE(FindControl<QPushButton>(m_dialog.get(), CTestCuttingDlg::kDryRunId)->isChecked());
}

TEST_F(TestCuttingTest, AMissingFileEndsWithItsQuestionInsteadOfLoopingForEver) {
    // The missing file stands between two good ones. No answer is scripted, and the run goes on
    // after the question: one block from each good file makes two.
    Open({m_files.Write("a.nc", "N1\r\n"), m_files.Path("missing.nc"),
          m_files.Write("c.nc", "N1\r\n")});
    PanelTimers panel(m_machine, m_status);
    Click(m_dialog.get(), CTestCuttingDlg::kRunId);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, LoadString(cut_ids::kFileMissing) + "\r\n\r\nmissing.nc");
    EXPECT_EQ(Converted().size(), 2u);
    EXPECT_EQ(m_dialog->m_passState, 1);

    // Cancel in the question ends the run there.
    m_boxes.answers = {platform::kIdOk, platform::kIdCancel};
    // The first answer is for the question about sending the files again, the second for the
    // missing file. That makes 1 + 2 = 3 boxes, and only the first file's block is added, 2 + 1 =
    // 3; the third file is not reached.
    Click(m_dialog.get(), CTestCuttingDlg::kRunId);
    EXPECT_EQ(m_boxes.shown.size(), 3u);
    EXPECT_EQ(Converted().size(), 3u);
    EXPECT_EQ(m_dialog->m_running, 0);
}

// The machine ending the job itself (the handy panel's cancel, state 8) at block 5 of 20 ends
// the test there, for Run and Dry Run: nothing more is converted or written.
class MachineEndTest : public TestCuttingTest, public ::testing::WithParamInterface<int> {};

TEST_P(MachineEndTest, TheMachinesOwnEndStopsTheTestAtItsBlock) {
    constexpr int kBlocks = 20;
    constexpr std::size_t kEndedAt = 5;
    std::string program;
    for (int i = 1; i <= kBlocks; ++i) {
        const std::string line = "G00 X" + std::to_string(i);
        m_converter.OnLine(line.c_str(), ("!ZEX" + std::to_string(i) + ";").c_str());
        program += line + "\r\n";
    }
    // The machine takes the blocks as it works them off, so the program waits on it between
    // blocks, as on a machine that cuts.
    ASSERT_EQ(kt316emu_set_stream(Printer(), 8, 4), 1);
    Open({m_files.Write("job.nc", program)});
    // -1 means that the machine has not ended the job yet. From the fifth converted block on,
    // state 8 is reported for twenty ticks and then replaced by 6, so the dialog has to act on the
    // end while it is shown.
    int ticksSinceEnd = -1;
    PanelTimers panel(m_machine, m_status, [&] {
        if (ticksSinceEnd < 0 && Converted().size() >= kEndedAt) {
            kt316emu_set_state(Printer(), 8);
            ticksSinceEnd = 0;
        } else if (ticksSinceEnd >= 0 && ++ticksSinceEnd == 20) {
            kt316emu_set_state(Printer(), 6);
        }
    });
    m_boxes.answers.push_back(platform::kIdYes);  // the dry run's warning
    Click(m_dialog.get(), GetParam());
    // The block under way when the state changes may still be converted, so up to six are allowed
    // and X7 is the first move that must be missing from the stream.
    EXPECT_LE(Converted().size(), kEndedAt + 1);
    const std::string stream = StreamText();
    EXPECT_EQ(stream.find("!ZEX" + std::to_string(kBlocks) + ";"), std::string::npos) << stream;
    EXPECT_EQ(stream.find("!ZEX" + std::to_string(kEndedAt + 2) + ";"), std::string::npos)
        << stream;
    EXPECT_EQ(m_dialog->m_stopRequested, 1);
    EXPECT_EQ(m_dialog->result(), platform::kIdCancel);
}

INSTANTIATE_TEST_SUITE_P(Roads, MachineEndTest,
                         ::testing::Values(CTestCuttingDlg::kRunId, CTestCuttingDlg::kDryRunId));

TEST_F(TestCuttingTest, QuitCuttingStopsTheJobThroughTheStopCuttingDialog) {
    Open({m_files.Write("job.nc", Lines(5))});
    PanelTimers panel(m_machine, m_status);
    Click(m_dialog.get(), CTestCuttingDlg::kStepId);
    // The Stop Cutting dialog is modal and holds up the click on Quit Cutting. The timer is
    // therefore set beforehand and fires inside that dialog's event loop.
    QTimer::singleShot(0, [] {
        auto* stop = qobject_cast<CStopCuttingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(stop, nullptr);
        Click(stop, platform::kIdOk);
    });
    Click(m_dialog.get(), CTestCuttingDlg::kQuitCuttingId);
    EXPECT_EQ(m_dialog->result(), platform::kIdCancel);
    EXPECT_EQ(CountRequests(slot::kPause), 1);
    EXPECT_EQ(CountRequests(slot::kCancel), 1);
    EXPECT_EQ(m_machine.m_cancel, 1);
    EXPECT_EQ(m_dialog->m_stopRequested, 1);
    EXPECT_EQ(m_dialog->m_openFile, -1);
}

TEST_F(TestCuttingTest, OverridesAndTheCoordinateSystemGoToThePanel) {
    m_settings.eCoordSys = 5;  // G56
    m_settings.nOvrSpindleRev = 100;
    std::vector<std::array<int, 3>> overrides;
    std::vector<int> systems;
    CTestCuttingDlg::PanelLink panel;
    panel.setOverrideTexts = [&](int s, int m, int c) { overrides.push_back({s, m, c}); };
    panel.selectCoordSystem = [&](int index) { systems.push_back(index); };
    Open({m_files.Write("job.nc", Lines(2))}, std::move(panel));
    auto* coords = FindControl<QComboBox>(m_dialog.get(), CTestCuttingDlg::kCoordSystemId);
    // The list has its own order, different from the setting's values: value 5 is row 2, and row 6
    // is value 2.
    EXPECT_EQ(coords->currentIndex(), 2);
    coords->setCurrentIndex(6);
    EXPECT_EQ(m_settings.eCoordSys, 2);  // EXOFS
    // A single entry also shows that filling the list on opening did not report a selection to the
    // panel.
    EXPECT_EQ(systems, std::vector<int>{6});
    FindControl<QLineEdit>(m_dialog.get(), CTestCuttingDlg::kSpindleEditId)->setText("125");
    ASSERT_FALSE(overrides.empty());
    // Only the edited override carries a value; the other two are passed as -1.
    EXPECT_EQ(overrides.back(), (std::array<int, 3>{125, -1, -1}));
}

}  // namespace

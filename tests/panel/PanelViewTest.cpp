/*
 * Checks the running panel from both ends: what its controls show and which requests reach the
 * emulated machine. A typical test starts the program, ticks once to take in the machine's state,
 * changes the emulator or works a control, ticks again and compares. Tests of the drawing alone
 * write into the document's status and call ShowRecord without a tick, since a poll would bring in
 * the machine's own values. Condition bit 6 stands for a running job and has to be polled before
 * the pause, stop and view buttons react to it. The help tests go through the main window's
 * command router instead.
 */
#include <algorithm>
#include <string>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/MachineParamFile.h"
#include "app/PanelIds.h"
#include "kt316emu.h"
#include "machine/CCGBase.h"
#include "machine/SlotProtocol.h"
#include "platform/ControlMap.h"
#include "platform/DesktopOpener.h"
#include "platform/PumpMessages.h"
#include "platform/StringTable.h"
#include "tests/panel/PanelTestSupport.h"

using namespace panel_ids;

namespace {

constexpr unsigned kNoResponseText = 3001;

// The tests use the result unchecked, so the id has to belong to a control of the class asked for.
template <class Widget = QWidget>
Widget* Find(QWidget& view, int id) {
    return platform::FindControl<Widget>(&view, id);
}

// The click goes through the widget's event handling, so a disabled button ignores it. Tests that
// depend on the click tick first, to have the button enabled.
void Click(QWidget& view, int id) {
    QTest::mouseClick(Find<QPushButton>(view, id), Qt::LeftButton);
}

void ChooseCoordSystem(QWidget& view, int index) {
    auto* combo = Find<QComboBox>(view, kCoordCombo);
    combo->setCurrentIndex(index);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // raised by hand.
    emit combo->activated(index);
}

// Both units start from the position in hundredths of a millimetre. 12345 counts are 12.345 mm and
// show as 12.340; in inches 12.34 / 25.4 gives 0.4858, where the uncut 12.345 would give 0.4860.
TEST_F(PanelTest, TheTickShowsTheMachinePositionInTheChosenUnit) {
    ASSERT_TRUE(Start());
    ChooseCoordSystem(View(), 1);
    ASSERT_EQ(Doc().Settings().eCoordSys, 10);
    const struct {
        int inch;
        std::int32_t x, y, z;
        const char *shownX, *shownY, *shownZ, *unit;
    } cases[] = {
        {0, 12345, 25400, -5000, "12.340", "25.400", "-5.000", "mm"},
        {1, 12345, 25400, -5000, "0.4858", "1.0000", "-0.1969", "inch"},
    };
    for (const auto& c : cases) {
        App().bInch = c.inch;
        // Setting bInch directly does not touch the labels, so their texts are renewed here before
        // the values are compared.
        View().SetUnitTexts();
        PlaceAtCounts(c.x, c.y, c.z, 0);
        Tick();
        EXPECT_EQ(ControlText(kXValue), c.shownX);
        EXPECT_EQ(ControlText(kYValue), c.shownY);
        EXPECT_EQ(ControlText(kZValue), c.shownZ);
        EXPECT_EQ(ControlText(kXUnit), c.unit);
    }
}

// The index in the combo is not the number of the coordinate system: index 0 is system 1 and index
// 1 is system 10. The status request is counted without a tick, so the choice itself has to send
// it.
TEST_F(PanelTest, ChoosingACoordinateSystemAsksTheMachineInIt) {
    ASSERT_TRUE(Start());
    ChooseCoordSystem(View(), 1);
    EXPECT_EQ(Doc().Settings().eCoordSys, 10);
    EXPECT_EQ(CountRequests(slot::kStatus), 1);
    ChooseCoordSystem(View(), 0);
    EXPECT_EQ(Doc().Settings().eCoordSys, 1);
    // The other command set has a longer list, so the combo is filled again before an index in it
    // is used. Index 6 then means system 2.
    Doc().Settings().dwCommandSet = 1;
    View().FillCoordCombo();
    EXPECT_EQ(Find<QComboBox>(View(), kCoordCombo)->count(), 8);
    View().SelectCoordSystem(6);
    EXPECT_EQ(Doc().Settings().eCoordSys, 2);  // EXOFS
}

TEST_F(PanelTest, AnErrorShowsItsTextAndClearErrorClearsIt) {
    ASSERT_TRUE(Start());
    Tick();
    ASSERT_EQ(ControlText(kStatusText), platform::LoadString(3102).toStdString());
    kt316emu_set_firm_error(Printer(), 0x0001, nullptr, 0);
    Tick();
    const std::string text = ControlText(kStatusText);
    // A match at position 0 means that the text begins with the heading and a line break; the
    // error's own text is looked for separately below.
    EXPECT_EQ(text.rfind(platform::LoadString(3005).toStdString() + "\n", 0), 0u) << text;
    EXPECT_FALSE(Find<QPushButton>(View(), kPauseButton)->isEnabled());
    ASSERT_FALSE(Doc().Status().errorTexts.isEmpty());
    // The stored text may hold "\r\n", while the panel's text has "\n" alone, so the line ends are
    // made equal before the search.
    EXPECT_NE(text.find(Doc().Status().errorTexts.front().replace("\r\n", "\n").toStdString()),
              std::string::npos);

    // The click sends the request at once, but the status text changes only when the next tick has
    // read the machine's cleared state.
    Click(View(), kClearErrorButton);
    EXPECT_EQ(CountRequests(slot::kClearError), 1);
    Tick();
    EXPECT_EQ(ControlText(kStatusText), platform::LoadString(3102).toStdString());
}

// Several machine errors at once: one text per line under "Error".
TEST_F(PanelTest, SeveralErrorsShowOnePerLine) {
    ASSERT_TRUE(Start());
    MachineStatus& s = Doc().Status();
    // States are numbered from 1 and the array from 0. The flag of state 9 is what brings up the
    // heading; the ids and texts below fill the lines under it.
    s.stateFlags[9 - 1] = 1;
    s.errorIds = {7001u, 7002u};
    s.errorTexts = {QStringLiteral("Wrong Number of Parameters"),
                    QStringLiteral("Address Undefined")};
    View().ShowRecord();
    EXPECT_EQ(ControlText(kStatusText), platform::LoadString(3005).toStdString() +
                                            "\nWrong Number of Parameters\nAddress Undefined");
}

// The feed is shown in the unit its label names.
TEST_F(PanelTest, TheFeedIsShownInTheUnitOfItsLabel) {
    // 3000 mm per minute divided by 25.4 is 118.1, shown as 118. The speed is set anew in each
    // round and drawn without a tick, so the figure does not depend on what the emulator reports.
    ASSERT_TRUE(Start());
    const struct {
        int inch;
        const char *feed, *unit;
    } cases[] = {{0, "3000", "mm/min."}, {1, "118", "inch/min."}};
    for (const auto& c : cases) {
        App().bInch = c.inch;
        View().SetUnitTexts();
        Doc().Status().feedSpeedShown = 3000.0;
        View().ShowRecord();
        EXPECT_EQ(ControlText(kFeedValue), c.feed);
        EXPECT_EQ(ControlText(kFeedUnit), platform::LoadString(c.inch ? 3413 : 3414).toStdString());
    }
}

// The loss is met by a poll, which asks the question; the answer Ok leads to a reconnect. Five
// ticks are run so that a second question, a second log line or a second reconnect would show up
// in the counts.
TEST_F(PanelTest, ALostMachineAsksOnceLogsOnceAndReconnects) {
    ASSERT_TRUE(Start());
    Tick();
    kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
    // Runs while the question is open. The nested tick must not ask again, and the fault has to be
    // cleared before Ok is returned, or the reconnect would meet it once more.
    m_panel.onNoResponse = [this] {
        // Each tick while the question is open finds the panel idle.
        View().OnTimer(CCorvaneView::kPollTimer);
        kt316emu_clear_faults(Printer());
        return platform::kIdOk;
    };
    for (int i = 0; i < 5; ++i) {
        View().OnTimer(CCorvaneView::kPollTimer);
    }
    EXPECT_EQ(m_panel.noResponse, 1);
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCG770::SetError(0x100)")), 1);
    EXPECT_EQ(m_log.Count(QStringLiteral("@ CCorvaneView::RefreshPanel:Reconnected")), 1);
    EXPECT_EQ(Doc().IsConnected(), 1);
    EXPECT_EQ(View().IsClosing(), 0);
    // A position set after the reconnect shows that the panel reads the new connection and not
    // values kept from before: 1000 counts become 1.000 mm.
    PlaceAtCounts(1000, 2000, 0, 0);
    ChooseCoordSystem(View(), 1);
    Tick();
    EXPECT_EQ(ControlText(kXValue), "1.000");
    EXPECT_FALSE(Doc().Status().errorIds.contains(kNoResponseText));
}

TEST_F(PanelTest, QuitInTheNoResponseQuestionClosesOnTheNextTick) {
    ASSERT_TRUE(Start());
    Tick();
    kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
    // A single timer call instead of Tick, whose second call would already close the document and
    // hide the state in between. The scripted answer is Cancel by default, which here means quit.
    View().OnTimer(CCorvaneView::kPollTimer);
    EXPECT_EQ(m_panel.noResponse, 1);
    EXPECT_EQ(View().IsClosing(), 1);
    EXPECT_FALSE(Doc().IsClosed());
    View().OnTimer(CCorvaneView::kPollTimer);
    EXPECT_TRUE(Doc().IsClosed());
}

// A wait that pumps (a machine operation waiting for its reply) runs the panel's tick inside
// it; the machine the wait uses must outlive the wait.
TEST_F(PanelTest, AMachineLostInsideAWaitIsReplacedOnlyAfterTheWaitReturns) {
    // The loss is found by a tick nested in PumpMessages. That tick may neither ask nor replace
    // the machine, because the caller still holds the old object. The first tick outside the wait
    // does both.
    ASSERT_TRUE(Start());
    Tick();
    CCGBase* before = Doc().Machine();
    // The question must come with no pump running, and the old machine stays in place until it has
    // been answered.
    m_panel.onNoResponse = [this, before] {
        EXPECT_EQ(platform::PumpDepth(), 0);
        kt316emu_clear_faults(Printer());
        EXPECT_EQ(Doc().Machine(), before);
        return platform::kIdOk;
    };
    int nestedTicks = 0;
    // Fires as soon as events are next processed, which is inside the PumpMessages call below.
    QTimer::singleShot(0, &View(), [&] {
        kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
        View().OnTimer(CCorvaneView::kPollTimer);
        ++nestedTicks;
    });
    // The wait of an operation on the old machine object, the tick inside it.
    before->PumpMessages();
    // Uses the old object after the nested tick has met the loss. Had that tick replaced the
    // machine, this call would reach a deleted object.
    before->GetCurrentTool();
    EXPECT_EQ(nestedTicks, 1);
    // The loss is known by now, but the question is held back until the wait has returned.
    EXPECT_EQ(m_panel.noResponse, 0);
    View().OnTimer(CCorvaneView::kPollTimer);
    EXPECT_EQ(m_panel.noResponse, 1);
    EXPECT_EQ(Doc().IsConnected(), 1);
}

TEST_F(PanelTest, PauseResumeAndStopSendTheirRequests) {
    ASSERT_TRUE(Start());
    kt316emu_set_condition_bits(Printer(), 1u << 6);  // working
    Tick();
    ASSERT_TRUE(Find<QPushButton>(View(), kPauseButton)->isEnabled());
    // The button changes to "Resume" on the click, while the paused flag in the status follows
    // with the tick that reads the machine.
    Click(View(), kPauseButton);
    EXPECT_EQ(CountRequests(slot::kPause), 1);
    EXPECT_EQ(ControlText(kPauseButton), platform::LoadString(kResumeText).toStdString());
    Tick();
    ASSERT_EQ(Doc().Status().paused, 1);

    // Leaves just the requests of the second click, so the order below is that of resuming.
    kt316emu_clear_records();
    Click(View(), kPauseButton);
    const std::vector<int> codes = RequestCodes();
    const auto back = std::find(codes.begin(), codes.end(), slot::kReturnToWork);
    const auto resume = std::find(codes.begin(), codes.end(), slot::kResume);
    // The machine has to go back to its work position before it resumes, otherwise cutting would
    // go on from wherever it stands. Both iterators are checked against the end before their order
    // means anything.
    EXPECT_TRUE(back != codes.end() && resume != codes.end() && back < resume);
    EXPECT_EQ(CountRequests(slot::kPause), 0);
    EXPECT_EQ(ControlText(kPauseButton), platform::LoadString(kPauseText).toStdString());
}

// The machine is paused and the question asked; Cancel leaves it paused with "Resume" offered,
// Quit Cutting cancels the job.
TEST_F(PanelTest, StopCuttingPausesAsksAndCancelsOnQuit) {
    ASSERT_TRUE(Start());
    kt316emu_set_condition_bits(Printer(), 1u << 6);
    Tick();
    ASSERT_EQ(Doc().Status().working, 1);
    // The counts below run across both clicks, so the first click is checked for its pause before
    // the second is made.
    kt316emu_clear_records();
    m_panel.stopCuttingAnswer = platform::kIdCancel;
    Click(View(), kStopCuttingButton);
    EXPECT_EQ(m_panel.stopCutting, 1);
    EXPECT_EQ(CountRequests(slot::kPause), 1);
    EXPECT_EQ(CountRequests(slot::kCancel), 0);
    EXPECT_EQ(ControlText(kPauseButton), platform::LoadString(kResumeText).toStdString());
    m_panel.stopCuttingAnswer = platform::kIdOk;
    // The job is still there after Cancel, so the question is asked a second time. This time the
    // cancel request goes out and the button falls back to "Pause".
    Click(View(), kStopCuttingButton);
    EXPECT_EQ(m_panel.stopCutting, 2);
    EXPECT_EQ(CountRequests(slot::kCancel), 1);
    EXPECT_EQ(ControlText(kPauseButton), platform::LoadString(kPauseText).toStdString());
}

TEST_F(PanelTest, StopCuttingWithoutAJobDoesNothing) {
    ASSERT_TRUE(Start());
    Tick();
    Click(View(), kStopCuttingButton);
    EXPECT_EQ(m_panel.stopCutting, 0);
    EXPECT_EQ(CountRequests(slot::kPause), 0);
    // 32774 is the command of the same action in the main window, which has to be off together
    // with the button's effect.
    EXPECT_FALSE(App().MainFrame()->Router().IsEnabled(32774));
}

TEST_F(PanelTest, TheViewButtonMovesThePausedMachineToItsViewPosition) {
    ASSERT_TRUE(Start());
    kt316emu_set_condition_bits(Printer(), 1u << 6);
    Tick();
    Click(View(), kPauseButton);
    // The view button depends on the paused flag, which arrives with this tick and not with the
    // click on Pause.
    Tick();
    ASSERT_TRUE(Find<QPushButton>(View(), kMoveToViewButton)->isEnabled());
    kt316emu_clear_records();
    Click(View(), kMoveToViewButton);
    EXPECT_EQ(CountRequests(slot::kMoveToView), 1);
    // Disabled while the request runs; the next tick enables them again.
    Tick();
    EXPECT_TRUE(Find<QPushButton>(View(), kMoveToViewButton)->isEnabled());
}

// The ranges differ by override: the spindle holds 0 to 25 and 999 to 200, while the move speed
// holds 150 to 100 and 5 to 10. A cut speed of 150 is inside its range and stays.
TEST_F(PanelTest, TypedOverridesAreHeldToTheirRangeAndReachTheMachine) {
    ASSERT_TRUE(Start());
    Tick();
    const struct {
        int edit;
        const char* typed;
        const char* held;
        int MachineParam::*setting;
    } cases[] = {
        {kSpindleOverrideEdit, "0", "25", &MachineParam::nOvrSpindleRev},
        {kSpindleOverrideEdit, "999", "200", &MachineParam::nOvrSpindleRev},
        {kCutOverrideEdit, "150", "150", &MachineParam::nOvrCutSpeed},
        {kMoveOverrideEdit, "150", "100", &MachineParam::nOvrMoveSpeed},
        {kMoveOverrideEdit, "5", "10", &MachineParam::nOvrMoveSpeed},
    };
    for (const auto& c : cases) {
        auto* edit = Find<QLineEdit>(View(), c.edit);
        edit->setText(QString::fromLatin1(c.typed));
        // Text set by the program, with no entry going on in the edit, is taken over by the very
        // next timer call.
        View().OnTimer(CCorvaneView::kPollTimer);
        EXPECT_EQ(edit->text().toStdString(), c.held) << c.typed;
        EXPECT_EQ(Doc().Settings().*(c.setting), std::atoi(c.held)) << c.typed;
        // The machine reports the new value back.
        Tick();
        EXPECT_EQ(edit->text().toStdString(), c.held) << c.typed;
    }
    // An empty edit is left alone.
    Find<QLineEdit>(View(), kCutOverrideEdit)->clear();
    View().OnTimer(CCorvaneView::kPollTimer);
    // 150 is the value left by the cut speed row of the table above.
    EXPECT_EQ(Doc().Settings().nOvrCutSpeed, 150);
}

// The operator types "150" key by key, the panel ticking between the keys: neither the "1" nor
// the "15" reaches the machine, nor is held up to 10 under the cursor; 150 goes once Return ends
// the entry.
TEST_F(PanelTest, AnOverrideBeingTypedIsSentOnlyOnceTheEntryIsComplete) {
    ASSERT_TRUE(Start());
    Tick();
    QWidget* window = View().window();
    window->show();
    window->activateWindow();
    // An edit has keyboard focus only in an active window, and the panel tells a running entry
    // from a finished one by it, so the test cannot go on before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* edit = Find<QLineEdit>(View(), kCutOverrideEdit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    kt316emu_clear_records();
    for (const char key : std::string("150")) {
        QTest::keyClick(edit, key);
        Tick();
        // Holds after the last key too: a complete "150" in the edit is still an unfinished entry,
        // and the setting stays at 100 until Return.
        EXPECT_EQ(Doc().Settings().nOvrCutSpeed, 100) << key;
    }
    EXPECT_EQ(edit->text().toStdString(), "150");
    EXPECT_EQ(CountRequests(slot::kCutOverride), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    Tick();
    EXPECT_EQ(Doc().Settings().nOvrCutSpeed, 150);
    // One request for the whole entry; a panel that sent after each key would have sent more.
    EXPECT_EQ(CountRequests(slot::kCutOverride), 1);

    // Left with a value below the range, the edit is held to it.
    edit->selectAll();
    QTest::keyClick(edit, '5');
    Tick();
    EXPECT_EQ(edit->text().toStdString(), "5");
    EXPECT_EQ(Doc().Settings().nOvrCutSpeed, 150);
    // Moving the focus ends the entry as Return does. The 5 stood untouched while it was being
    // typed and is now raised to 10, in the edit and in the setting.
    Find<QLineEdit>(View(), kMoveOverrideEdit)->setFocus();
    Tick();
    EXPECT_EQ(edit->text().toStdString(), "10");
    EXPECT_EQ(Doc().Settings().nOvrCutSpeed, 10);
}

// What the operator types that is not a number is refused: the override stays where it is, no
// request is sent, and the edit shows the override again once it is left.
TEST_F(PanelTest, ATypedOverrideThatIsNotANumberIsRefused) {
    ASSERT_TRUE(Start());
    Tick();
    QWidget* window = View().window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* edit = Find<QLineEdit>(View(), kMoveOverrideEdit);
    const int before = Doc().Settings().nOvrMoveSpeed;
    const QString shown = edit->text();
    for (const char* typed : {"x", "12abc", "-", " "}) {
        // The records are not cleared between rows, so this count marks where the row's own
        // requests begin. Polls go on sending theirs, which is why the check below looks for the
        // move override alone.
        const int requests = static_cast<int>(RequestCodes().size());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        Tick();
        EXPECT_EQ(Doc().Settings().nOvrMoveSpeed, before) << typed;
        // The refused text stays while the edit has the focus. Leaving it and ticking once puts
        // the old value back.
        Find<QLineEdit>(View(), kCutOverrideEdit)->setFocus();
        Tick();
        EXPECT_EQ(edit->text(), shown) << typed;
        EXPECT_EQ(Doc().Settings().nOvrMoveSpeed, before) << typed;
        const std::vector<int> codes = RequestCodes();
        EXPECT_EQ(std::count(codes.begin() + requests, codes.end(), slot::kMoveOverride), 0)
            << typed;
    }
}

// A running job enables Pause and the stop command, and an idle machine has neither. The view
// button is off in both rows, since it needs a paused job.
TEST_F(PanelTest, TheButtonsFollowTheMachineState) {
    ASSERT_TRUE(Start());
    const struct {
        std::uint32_t conditionBits;
        bool pause;
        bool paused;
        bool view;
        bool stopCutting;
    } cases[] = {
        {0, false, false, false, false},
        {1u << 6, true, false, false, true},
    };
    for (const auto& c : cases) {
        kt316emu_set_condition_bits(Printer(), c.conditionBits);
        Tick();
        EXPECT_EQ(Find<QPushButton>(View(), kPauseButton)->isEnabled(), c.pause);
        EXPECT_EQ(Find<QPushButton>(View(), kMoveToViewButton)->isEnabled(), c.view);
        EXPECT_EQ(App().MainFrame()->Router().IsEnabled(32774), c.stopCutting);
    }
}

// Closing the window cancels the job and disconnects at once, but the document counts as closed
// only after one more timer call.
TEST_F(PanelTest, ClosingWhileAJobRunsCancelsItAndSavesTheSettings) {
    ASSERT_TRUE(Start());
    kt316emu_set_condition_bits(Printer(), 1u << 6);
    Tick();
    Doc().Settings().nOvrCutSpeed = 130;
    App().MainFrame()->close();
    EXPECT_EQ(CountRequests(slot::kCancel), 1);
    EXPECT_EQ(Doc().IsConnected(), 0);
    // The real machine ends on the next tick.
    EXPECT_FALSE(Doc().IsClosed());
    View().OnTimer(CCorvaneView::kWriteTimer);
    EXPECT_TRUE(Doc().IsClosed());
    MachineParam saved;
    // Read back from the file, so the 130 set in memory above must have been written by the close.
    ASSERT_TRUE(ReadMachineParam(saved, App().Folders().GetMachineSettingsFile()));
    EXPECT_EQ(saved.nOvrCutSpeed, 130);
}

TEST_F(PanelTest, TheSimulatedMachineShowsOnThePanelAndClosesAtOnce) {
    ASSERT_TRUE(Start(true));
    ASSERT_EQ(Doc().IsSimulation(), 1);
    Tick();
    EXPECT_FALSE(ControlText(kXValue).empty());
    EXPECT_FALSE(ControlText(kStatusText).empty());
    // With the simulated machine the close is complete when this returns, with no further timer
    // call.
    App().MainFrame()->close();
    EXPECT_TRUE(Doc().IsClosed());
}

// A file that cannot be opened reads as empty, so it can be polled before the opener has created
// it.
std::string ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Help > Contents hands the guide beside the program to the desktop's opener; an opener that
// finds no browser (xdg-open's "no method available") is reported with the guide's path.
TEST_F(PanelTest, HelpContentsOpensTheGuideBesideTheProgram) {
    ASSERT_TRUE(Start());
    const QString guide = QString::fromStdString(App().GetProgramFolder() + "/" +
                                                 platform::LoadString(434).toStdString());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(guide).path()));
    // An empty file is enough, but it has to exist: without it the command reports a missing help
    // file and starts no opener.
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString opened = QFileInfo(guide).path() + QStringLiteral("/opened.txt");
    // The guide's path is added as the last argument, so the shell sees the output file as $0 and
    // the guide as $1. The path is written without a line break and "done" follows, which gives
    // the guide's path plus "done\n". Waiting for "done" therefore means that the path is
    // complete.
    platform::SetDesktopOpener({QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("printf %s \"$1\" > \"$0\"; echo done >> \"$0\""),
                                opened});
    App().MainFrame()->Router().Execute(32786);
    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(opened.toStdString()).find("done") != std::string::npos,
                             60000);
    EXPECT_EQ(ReadAll(opened.toStdString()), guide.toStdString() + "done\n");
    // Gives a late failure report the chance to appear before the boxes are found empty.
    platform::PumpMessages();
    EXPECT_TRUE(m_boxes.shown.empty());

    platform::SetDesktopOpener(
        {QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("echo 'xdg-open: no method available' >&2; exit 3")});
    App().MainFrame()->Router().Execute(32786);
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.shown.empty(), 60000);
    EXPECT_EQ(m_boxes.shown[0].text, platform::LoadString(41626).arg(guide));
    // The opener is set outside the fixture and would stay in force for later tests, so it is put
    // back.
    platform::SetDesktopOpener({});
}

// A browser still open when the program ends: the opener is ended with the program, and that
// says nothing of the help.
TEST_F(PanelTest, AnOpenerEndedWithTheProgramIsNoFailure) {
    ASSERT_TRUE(Start());
    const QString guide = QString::fromStdString(App().GetProgramFolder() + "/" +
                                                 platform::LoadString(434).toStdString());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(guide).path()));
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The guide's path comes after the script as $0, so the stand-in runs until it is ended.
    platform::SetDesktopOpener(
        {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exec sleep 600")});
    App().MainFrame()->Router().Execute(32786);
    // The opener runs as a child of the application object, which is how it comes to be ended with
    // the program.
    const QList<QProcess*> openers = QCoreApplication::instance()->findChildren<QProcess*>();
    ASSERT_EQ(openers.size(), 1);
    // Deleting a process that has not started would prove nothing about one that is ended while
    // running.
    ASSERT_TRUE(openers[0]->waitForStarted(60000));
    ASSERT_EQ(openers[0]->state(), QProcess::Running);
    // The QProcess destructor kills a running process, just as the application's end does with its
    // children. Thanks to exec, the sleep has taken the shell's place and is itself what gets
    // killed.
    delete openers[0];
    platform::PumpMessages();
    EXPECT_TRUE(m_boxes.shown.empty());
    platform::SetDesktopOpener({});
}

// A stocker whose tool file is gone shows that on the panel, as Attach/Detach Tool does.
TEST_F(PanelTest, AStockersMissingToolFileIsShownAsMissing) {
    ASSERT_TRUE(Start());
    Doc().Settings().nATC = 1;
    // Stockers are counted from 0 here and from 1 on the panel, so entry 1 is shown as "No.2". The
    // path names a file that the test does not create.
    Doc().Settings().stockParam[1].szToolPath = App().Folders().GetUserToolFolder() + "/Gone.tol";
    View().RefreshStockerLabels();
    EXPECT_EQ(ControlText(1876), "No.2  " + platform::LoadString(41625).toStdString());
    // An empty path means that no tool is set and has its own text, different from that of a tool
    // whose file is missing.
    Doc().Settings().stockParam[1].szToolPath.clear();
    View().RefreshStockerLabels();
    EXPECT_EQ(ControlText(1876), "No.2  " + platform::LoadString(2600).toStdString());
}

TEST_F(PanelTest, AMissingHelpFileIsReported) {
    ASSERT_TRUE(Start());
    // SetUp creates no guide, so the command fails before an opener is started and the box is
    // there as soon as the call returns, with no pumping.
    App().MainFrame()->Router().Execute(32786);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text,
              platform::FillText(platform::LoadString(5010), platform::LoadString(5012)));
}

}  // namespace

/*
 * Works the controls of CToolMoveDlg, and of CSetBasePointDlg where both are held to the same
 * rules, over the emulator. A test sets the machine's position, the settings and the remembered
 * choices before it opens the dialog, then types and clicks and reads back the position, the
 * message boxes and the recorded requests. The requests pile up until kt316emu_clear_records, so
 * tests that judge a single action clear them just before it.
 */
#include <functional>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "controls/CJogButton.h"
#include "dialogs/CSetBasePointDlg.h"
#include "dialogs/CToolMoveDlg.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/JogDialogTestSupport.h"
#include "tests/dialogs/JogEnds.h"

namespace {

// Request codes by which CountRequests and Words pick entries from the emulator's records.
constexpr int kMoveAbsolute = 14;
constexpr int kJog = 15;
constexpr int kStop = 16;
constexpr int kSpindle = 11;
// The emulator gives positions in counts of 0.001 mm; the tests compare millimetres.
constexpr double kViewY = KT316EMU_VIEW_Y / 1000.0;

using Dlg = CToolMoveDlg;
using Spot = std::vector<double>;

class ToolMoveTest : public JogDialogTest {};

// Typed coordinates: absolute in the chosen system, or added to the machine position; inches
// are turned into millimetres. The A axis stays where it is.
TEST_F(ToolMoveTest, MoveToCoordinatesAbsoluteAndRelativeInMillimetresAndInches) {
    struct Case {
        int inch;
        int relative;
        int destinationRow;  // native rows: user system, machine system
        QString x, y, z;
        Spot expected;
    };
    // From the start at 50, 80, -20 the second row adds 10, -5, -2.5 and ends at 60, 75, -22.5.
    // The third adds one inch to X: 50 + 25.4 = 75.4. The absolute rows do not depend on the
    // start: 2 inches are 50.8.
    const Case cases[] = {
        {0, 0, 1, "120.5", "60", "-35.25", {120.5, 60.0, -35.25, 15.0}},
        {0, 1, 0, "10", "-5", "-2.5", {60.0, 75.0, -22.5, 15.0}},
        {1, 1, 1, "1", "0", "0", {75.4, 80.0, -20.0, 15.0}},
        {1, 0, 1, "2", "1", "-0.5", {50.8, 25.4, -12.7, 15.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inch " << c.inch << " relative " << c.relative);
        // The previous case has moved the machine, so each one starts from the same place again.
        PlaceAt(50.0, 80.0, -20.0, 15.0);
        m_app.bInch = c.inch;
        m_state.relative = c.relative;
        auto dialog = Open<Dlg>();
        EXPECT_EQ(Text(dialog.get(), Dlg::kUnitIds[0]), platform::LoadString(c.inch ? 1101 : 1100));
        // In relative mode the boxes hold distances, so taking over the current position is
        // offered only in absolute mode.
        EXPECT_EQ(Enabled(dialog.get(), Dlg::kGetCurrentId), c.relative == 0);
        Choose(dialog.get(), Dlg::kDestinationId, c.destinationRow);
        Type(dialog.get(), Dlg::kBoxIds[0], c.x);
        Type(dialog.get(), Dlg::kBoxIds[1], c.y);
        Type(dialog.get(), Dlg::kBoxIds[2], c.z);
        Click(dialog.get(), Dlg::kMoveToCoordinatesId);
        EXPECT_TRUE(m_boxes.shown.empty());
        const Spot at = Position();
        for (std::size_t i = 0; i < 4; ++i) {
            // Converted inches need not fall on a whole count of 0.001 mm, so a difference of one
            // count is accepted.
            EXPECT_NEAR(at[i], c.expected[i], 0.0015) << i;
        }
        EXPECT_EQ(Words(kMoveAbsolute)[4], 3000);  // speed word
        EXPECT_TRUE(Enabled(dialog.get(), platform::kIdOk));
    }
}

// Named positions go through the settings' origins; VIEW is the machine's own position.
TEST_F(ToolMoveTest, MoveToNamedPositionsAndToView) {
    struct Case {
        const char* name;
        int button;
        int moveToRow;
        int destinationRow;
        Spot expected;
    };
    // All rows start at 50, 80, -20. The user Z row changes Z alone, to the origin's -10, while
    // the machine XY row and VIEW also end with Z at 0.
    const Case cases[] = {
        {"user XYZ origin", Dlg::kMoveToOriginId, 5, 0, {30.0, 40.0, -10.0, 0.0}},
        {"user Z origin", Dlg::kMoveToOriginId, 2, 0, {50.0, 80.0, -10.0, 0.0}},
        {"machine XY origin", Dlg::kMoveToOriginId, 4, 1, {0.0, 0.0, 0.0, 0.0}},
        {"VIEW", Dlg::kMoveToViewId, 0, 0, {0.0, kViewY, 0.0, 0.0}},
    };
    m_settings.vaBasePointXYZ[0] = {30.0, 40.0, -10.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(50.0, 80.0, -20.0, 0.0);
        // The dialog opens while the record shows a turning spindle, so the button carries its
        // running text, 32789. The record drops to 0 before the move, and after VIEW the button
        // has to show 32788, the text for a standing spindle.
        m_status.spindleSpeed = 9000;
        auto dialog = Open<Dlg>();
        EXPECT_EQ(Text(dialog.get(), CJogDialog::kSpindleButtonId), platform::LoadString(32789));
        m_status.spindleSpeed = 0;
        Choose(dialog.get(), Dlg::kMoveToListId, c.moveToRow);
        Choose(dialog.get(), Dlg::kDestinationId, c.destinationRow);
        Click(dialog.get(), c.button);
        EXPECT_EQ(Position(), c.expected);
        if (c.button == Dlg::kMoveToViewId) {
            EXPECT_EQ(Text(dialog.get(), CJogDialog::kSpindleButtonId),
                      platform::LoadString(32788));
        }
        // The chosen row is kept in the shared state, which outlives the dialog, and Stop is
        // available no longer once the move is over.
        EXPECT_EQ(m_state.moveToIndex, c.moveToRow);
        EXPECT_TRUE(Enabled(dialog.get(), platform::kIdOk));
        EXPECT_FALSE(Enabled(dialog.get(), Dlg::kStopId));
    }
}

TEST_F(ToolMoveTest, RotateTurnsOnlyTheRotaryAxis) {
    struct Case {
        int relative;
        QString a;
        double expectedA;
    };
    // The axis starts at 90. An absolute 90 stays 90, 30 more gives 120, and 100 less gives -10:
    // the angle is not wrapped round to 350.
    const Case cases[] = {{0, "90", 90.0}, {1, "30", 120.0}, {1, "-100", -10.0}};
    m_settings.nRotAxis = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toStdString());
        PlaceAt(50.0, 80.0, -20.0, 90.0);
        m_state.relative = c.relative;
        m_state.destinationIndex = 1;
        auto dialog = Open<Dlg>();
        Type(dialog.get(), Dlg::kBoxIds[3], c.a);
        Click(dialog.get(), Dlg::kRotateId);
        EXPECT_EQ(Position(), (Spot{50.0, 80.0, -20.0, c.expectedA}));
    }
}

TEST_F(ToolMoveTest, WithoutARotaryAxisAOriginAndRotateAreUnavailable) {
    auto dialog = Open<Dlg>();
    EXPECT_FALSE(Enabled(dialog.get(), Dlg::kRotateId));
    EXPECT_FALSE(Enabled(dialog.get(), Dlg::kBoxIds[3]));
    // Row 3 is the A origin. The button has to follow every change of the list, so row 1, which
    // needs no rotary axis, makes it available again.
    Choose(dialog.get(), Dlg::kMoveToListId, 3);
    EXPECT_FALSE(Enabled(dialog.get(), Dlg::kMoveToOriginId));
    Choose(dialog.get(), Dlg::kMoveToListId, 1);
    EXPECT_TRUE(Enabled(dialog.get(), Dlg::kMoveToOriginId));
}

TEST_F(ToolMoveTest, GetCurrentCoordinatesFillsTheBoxesInTheDisplayUnit) {
    PlaceAt(25.4, 50.8, -12.7, 33.5);
    m_app.bInch = 1;
    // Row 1 is the machine system, so no user origin enters the numbers: 25.4 mm reads 1.0000
    // inch. The A value is an angle and stays 33.5000 in either unit.
    m_state.destinationIndex = 1;
    auto dialog = Open<Dlg>();
    Click(dialog.get(), Dlg::kGetCurrentId);
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[0]), "1.0000");
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[1]), "2.0000");
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[2]), "-0.5000");
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[3]), "33.5000");
    Click(dialog.get(), Dlg::kRelativeId);
    EXPECT_FALSE(Enabled(dialog.get(), Dlg::kGetCurrentId));
    EXPECT_EQ(m_state.relative, 1);
}

TEST_F(ToolMoveTest, AnOpenMagazineCoverStopsEveryMove) {
    m_settings.bUseATC = 1;
    m_settings.nRotAxis = 1;
    SetPort(8, 0x2);  // magazine cover open
    // The poll brings the port word into the status record before the dialog opens.
    ASSERT_EQ(Poll(), 0);
    auto dialog = Open<Dlg>();
    for (int button : {Dlg::kMoveToOriginId, Dlg::kMoveToCoordinatesId, Dlg::kRotateId}) {
        // Cleared for each button, so that every one of the three has to refuse with its own
        // single message.
        m_boxes.shown.clear();
        Click(dialog.get(), button);
        EXPECT_EQ(ShownIds(), (std::vector<unsigned>{6012})) << button;
    }
    EXPECT_EQ(CountRequests(kMoveAbsolute), 0);
    EXPECT_EQ(Position(), (Spot{50.0, 80.0, -20.0, 0.0}));
}

// Typed texts that are no plain number, or out of range, are refused before anything moves:
// no target of 0 or NaN reaches the machine.
TEST_F(ToolMoveTest, BadNumbersAreRefusedAndNothingMoves) {
    struct Case {
        int box;
        int button;
        QString text;
        unsigned message;
    };
    // Several of these texts could pass a loose number parser: "nan" and "inf" as numbers, "12x"
    // as 12, an empty box as 0. They get message 61713. The texts 301 and 361 are plain numbers
    // but out of range, and get a message of their own, 6010 for a coordinate and 61715 for the
    // angle.
    const Case cases[] = {
        {Dlg::kBoxIds[0], Dlg::kMoveToCoordinatesId, "abc", 61713},
        {Dlg::kBoxIds[1], Dlg::kMoveToCoordinatesId, "nan", 61713},
        {Dlg::kBoxIds[2], Dlg::kMoveToCoordinatesId, "", 61713},
        {Dlg::kBoxIds[0], Dlg::kMoveToCoordinatesId, "301", 6010},
        {Dlg::kBoxIds[3], Dlg::kRotateId, "inf", 61713},
        {Dlg::kBoxIds[3], Dlg::kRotateId, "12x", 61713},
        {Dlg::kBoxIds[3], Dlg::kRotateId, "361", 61715},
    };
    m_settings.nRotAxis = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto dialog = Open<Dlg>();
        Type(dialog.get(), c.box, c.text);
        // Cleared after the typing, so the checks see only what the click caused.
        m_boxes.shown.clear();
        kt316emu_clear_records();
        Click(dialog.get(), c.button);
        ASSERT_FALSE(ShownIds().empty());
        EXPECT_EQ(ShownIds().back(), c.message);
        EXPECT_EQ(CountRequests(kMoveAbsolute), 0);
        EXPECT_EQ(Position(), (Spot{50.0, 80.0, -20.0, 0.0}));
        // The focus goes to the box with the bad text, where the operator can correct it.
        EXPECT_EQ(dialog->focusWidget(), platform::FindControl<QWidget>(dialog.get(), c.box));
    }
}

TEST_F(ToolMoveTest, ABadCoordinateKeepsTheBaseValuesOfSetBasePoint) {
    m_settings.dwCommandSet = 1;
    // Set once, before the loop, so the values have to survive all three refused texts and not
    // just the first.
    m_settings.vaBasePointXYZ[2] = {1.0, 2.0, 3.0};
    m_state.coordinateBits = 1;
    for (const QString& text :
         {QStringLiteral("nan"), QStringLiteral("abc"), QStringLiteral("600")}) {
        auto dialog = Open<CSetBasePointDlg>();
        Type(dialog.get(), CSetBasePointDlg::kBoxIds[0], text);
        m_boxes.shown.clear();
        kt316emu_clear_records();
        Click(dialog.get(), CSetBasePointDlg::kApplyValuesId);
        ASSERT_FALSE(ShownIds().empty()) << text.toStdString();
        EXPECT_EQ(ShownIds().back(), text == "600" ? 6010u : 61713u);
        // A refused text must neither send a request 26 nor change the stored base values.
        EXPECT_EQ(CountRequests(26), 0);
        EXPECT_EQ(m_settings.vaBasePointXYZ[2], (Triple{1.0, 2.0, 3.0}));
    }
}

// The spindle button starts at the spin's speed and stops; the timer follows the running
// speed without sending it back.
TEST_F(ToolMoveTest, TheSpindleButtonAndTheSpeedFollowUp) {
    auto dialog = Open<Dlg>();
    auto* spin = platform::FindControl<QSpinBox>(dialog.get(), CJogDialog::kSpinId);
    EXPECT_EQ(spin->minimum(), 5000);
    EXPECT_EQ(spin->maximum(), 50000);
    spin->setValue(12000);
    // A change of speed is expected as the words 2 and the speed; the stop at the end of the test
    // as 0 and 0.
    EXPECT_EQ(Words(kSpindle), (std::vector<std::int32_t>{2, 12000}));
    kt316emu_clear_records();
    Click(dialog.get(), CJogDialog::kSpindleButtonId);
    EXPECT_EQ(CountRequests(kSpindle), 3);  // speed, start, turning direction
    EXPECT_EQ(Words(kSpindle), (std::vector<std::int32_t>{1, 12000}));
    EXPECT_EQ(Text(dialog.get(), CJogDialog::kSpindleButtonId), platform::LoadString(32789));

    // The spin shows the speed before the override: 8000 running at 80 percent is 8000 / 0.8 =
    // 10000.
    m_settings.nOvrSpindleRev = 80;
    m_status.spindleSpeed = 8000;
    kt316emu_clear_records();
    dialog->OnTimer(CMachineDialog::kTimerId);
    EXPECT_EQ(spin->value(), 10000);
    // The timer has just changed the spin's value. If that counted as operator input, the speed
    // would go back to the machine and the override would be applied again.
    EXPECT_EQ(CountRequests(kSpindle), 0);

    Click(dialog.get(), CJogDialog::kSpindleButtonId);
    EXPECT_EQ(Words(kSpindle), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(Text(dialog.get(), CJogDialog::kSpindleButtonId), platform::LoadString(32788));
}

// The dialog takes Return from its controls, so a speed typed for the running spindle is
// entered on leaving the spin: as the speed the spindle turns at, and never as a stop.
TEST_F(ToolMoveTest, ATypedSpeedIsSentAsTheSpeedTheSpindleTurnsAtAndNeverAsAStop) {
    // Each row gives the typed text, the spindle's minimum, the speed sent and the speed shown.
    // Without a minimum, 3 and 0 are raised to 100, since a speed of 0 would stop the spindle;
    // 12345 becomes 12300, a multiple of 100. With a minimum of 5000, 3 becomes 5000. An empty
    // text sends nothing, and the spin shows 12000 again.
    const struct {
        const char* typed;
        int minRev;
        int sent;  // -1: nothing
        int shown;
    } cases[] = {
        {"3", 0, 100, 100},      {"0", 0, 100, 100}, {"12345", 0, 12300, 12300},
        {"3", 5000, 5000, 5000}, {"", 0, -1, 12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << "\" min " << c.minRev);
        m_profile.spindleProfiles[0].nMinRev = c.minRev;
        m_status.spindleSpeed = 12000;
        auto dialog = Open<Dlg>();
        dialog->activateWindow();
        // Focus changes are delivered only in an active window, and leaving the spin is what
        // enters the speed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        auto* spin = platform::FindControl<QSpinBox>(dialog.get(), CJogDialog::kSpinId);
        ASSERT_EQ(spin->value(), 12000);
        kt316emu_clear_records();
        spin->setFocus();
        spin->selectAll();
        // The old number is removed first, so that the typed text stands alone and the last case
        // leaves the spin empty.
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, c.typed);
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(CountRequests(kSpindle), 0) << "Return";
        // Return has sent nothing; moving the focus to a coordinate box is the step that must send
        // the speed.
        platform::FindControl<QWidget>(dialog.get(), Dlg::kBoxIds[0])->setFocus();
        ASSERT_FALSE(spin->hasFocus());
        if (c.sent < 0) {
            EXPECT_EQ(CountRequests(kSpindle), 0);
        } else {
            EXPECT_EQ(Words(kSpindle), (std::vector<std::int32_t>{2, c.sent}));
        }
        EXPECT_EQ(spin->text().toInt(), c.shown);
    }
}

// Whatever ends a continuous jog inside either dialog, the machine is stopped (once, when the
// press ends by a release), the use lock is free, and later ticks of the button start nothing;
// also after the dialog's timer has read a status record that says the machine stands still.
TEST_F(ToolMoveTest, EveryEndOfTheDialogsStopsAContinuousJog) {
    std::vector<JogEnd> ends = JogEnds();
    // The true marks an end by a release, for which exactly one stop is demanded below; for the
    // other ends it is enough that the machine was stopped.
    ends.push_back(
        {"released on the dialog", true, [](std::unique_ptr<CJogDialog>& d, CJogButton&) {
             QTest::mouseRelease(d.get(), Qt::LeftButton, {}, {2, 2});
         }});
    ends.push_back({"main cover opens", false, [this](std::unique_ptr<CJogDialog>& d, CJogButton&) {
                        m_status.mainCover = 2;
                        d->OnTimer(CMachineDialog::kTimerId);
                    }});
    // Both dialogs are handed out as their common base class, so every end is tried on each of
    // them by the same loop.
    const std::function<std::unique_ptr<CJogDialog>()> opens[] = {
        [this] { return std::unique_ptr<CJogDialog>(Open<Dlg>()); },
        [this] { return std::unique_ptr<CJogDialog>(Open<CSetBasePointDlg>()); },
    };
    for (const auto& open : opens) {
        for (const JogEnd& end : ends) {
            SCOPED_TRACE(end.name);
            // The case of the opened main cover leaves its mark in the status record, which would
            // spoil the next round.
            m_status = MachineStatus{};
            kt316emu_clear_records();
            std::unique_ptr<CJogDialog> dialog = open();
            StartJog(*dialog, m_status);
            CJogButton& button = XPlusButton(*dialog);
            ASSERT_EQ(CountRequests(kJog), 1);
            ASSERT_TRUE(button.HasStartedJog());
            // The use lock is held as long as the jog runs; this makes the later check that it is
            // free meaningful.
            ASSERT_FALSE(UseLockFree());
            end.act(dialog, button);
            if (end.released) {
                EXPECT_EQ(StopsAfterLastJog(), 1);
            } else {
                EXPECT_TRUE(StoppedAfterLastJog());
            }
            EXPECT_TRUE(UseLockFree());
            // An end may destroy the dialog, and the button belongs to it, so the reference may be
            // used only while the dialog exists.
            if (dialog) {
                EXPECT_FALSE(button.HasStartedJog());
                // The press is over: no tick of the button will move the machine again.
                EXPECT_FALSE(button.IsPressed());
                EXPECT_FALSE(button.IsTimerRunning());
                EXPECT_FALSE(button.IsCaptured());
                dialog->OnTimer(CMachineDialog::kTimerId);
            }
            // Still the one jog from the start: neither the end of the press nor the timer call
            // has started another.
            EXPECT_EQ(CountRequests(kJog), 1);
        }
    }
}

// A press that started no jog stops nothing when it ends: the centre button, and a press
// whose tick found the use lock taken by another program.
TEST_F(ToolMoveTest, APressThatStartedNoJogSendsNoStop) {
    std::unique_ptr<Dlg> dialog = Open<Dlg>();
    dialog->OnStepMode(CJogButton::kLowSpeed);
    CJogButton* centre = dialog->Pad().Button(4);
    QTest::mousePress(centre, Qt::LeftButton, {}, {29, 29});
    // The tick is called directly, so the test need not wait for the button's own timer.
    centre->Tick();
    QTest::mouseRelease(centre, Qt::LeftButton, {}, {29, 29});
    {
        // Held for the whole block, so both the press and the release happen while another program
        // has the lock.
        const ForeignExchangeLock other(m_printer, "_USE");
        ASSERT_TRUE(other.Held());
        StartJog(*dialog, m_status);
        QTest::mouseRelease(&XPlusButton(*dialog), Qt::LeftButton, {}, XPlusCentre());
    }
    EXPECT_EQ(CountRequests(kJog), 0);
    // A stop sent here would halt a movement that this dialog did not start.
    EXPECT_EQ(CountRequests(kStop), 0);
}

}  // namespace

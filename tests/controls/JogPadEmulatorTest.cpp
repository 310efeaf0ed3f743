/*
 * Presses the jog pad's buttons against the real machine class on an emulator and judges the
 * result by the requests the emulator recorded. A mouse press and the following ticks lead to a
 * jog request, which Jogs() decodes into target positions and a speed. In a step mode a press
 * sends one jog of fixed length; in a continuous mode it sends one jog to the end of travel, and
 * the end of the press must send a stop. The pad, the machine and the polling share m_status, so
 * tests that move the emulator by hand also reset it. Many checks end by taking the "_USE" lock,
 * to prove that the press gave it back.
 */
#include <functional>
#include <memory>
#include <optional>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "machine/MachineStatus.h"
#include "platform/BitmapStore.h"
#include "platform/StringTable.h"
#include "tests/controls/JogPadTestSupport.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

constexpr int kJog = 15;
constexpr int kStop = 16;
constexpr double kCountsPerMm = 1000.0;  // vResoCC 0.001 mm

// The first five words of a jog payload. The axis words are absolute targets in counts, not
// distances: X 50 mm is 50000.
struct JogWords {
    std::int32_t x, y, z, a, speed;
};

// Reads the i-th 32-bit word, lowest byte first, so b must hold at least 4 * i + 4 bytes. The top
// byte is made unsigned before the shift because it can reach the sign bit: Z -20 mm is -20000
// counts, stored as E0 B1 FF FF.
std::int32_t Word(const Bytes& b, std::size_t i) {
    return static_cast<std::int32_t>(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 |
                                     static_cast<std::uint32_t>(b[4 * i + 3]) << 24);
}

// Rounds to the nearest count, because truncation would lose a count whenever the product falls
// just below a whole number.
std::int32_t Counts(double mm) {
    return static_cast<std::int32_t>(std::lround(mm * kCountsPerMm));
}

// The real machine on the emulator, standing at X 50, Y 80, Z -20 mm in a work area of
// 0..300 x 0..200 x -120..0 mm, with a shown jog dialog.
class JogPadEmulatorTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        m_profile.area = AxisRange({0.0, 0.0, -120.0}, {300.0, 200.0, 0.0});
        PlaceAt(50.0, 80.0, -20.0, 0.0);
        // With this many steps a move is meant to outlast the checks of a test. Tests that wait
        // for the end of a move lower the number to 3.
        SetMotionSteps(1000);
        m_settings.bYAxisMoveDirSameAsTool = 0;
        // The dialog receives the addresses of these members, so later changes to the profile, the
        // settings or the status reach it without building it again.
        m_dialog = std::make_unique<JogDialog>(&m_profile, &m_settings, &m_status, &m_machine);
    }
    void TearDown() override {
        // The dialog has to go before the machine: destroying a button during a continuous jog
        // still sends a stop and frees the lock.
        m_dialog.reset();
        EmulatorMachineTest::TearDown();
    }

    void PlaceAt(double x, double y, double z, double a) {
        const std::int32_t counts[4] = {Counts(x), Counts(y), Counts(z), Counts(a)};
        kt316emu_set_position(Printer(), counts);
    }
    // The emulator takes these two values in the opposite order. A non-zero busyReads makes a
    // position query wait, which lets an event queued by a test arrive in the middle of a tick.
    void SetMotionSteps(unsigned steps, unsigned busyReads = 0) {
        kt316emu_set_timing(Printer(), busyReads, steps, 2);
    }
    std::vector<JogWords> Jogs() const {
        std::vector<JogWords> jogs;
        Kt316EmuRequest r;
        // The walk ends when the emulator has no request with index i. Other request codes are
        // skipped, so the size of the result is the number of jogs sent since the records were
        // last cleared.
        for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
            if (r.code == kJog) {
                const Bytes b(r.payload, r.payload + r.size);
                jogs.push_back({Word(b, 0), Word(b, 1), Word(b, 2), Word(b, 3), Word(b, 4)});
            }
        }
        return jogs;
    }
    // Whether a stop request came after the last jog request.
    bool StoppedAfterLastJog() const {
        // Keeps the index of the last request of each kind. The codes 15, 16 give 0 and 1 and
        // count as stopped; 16, 15 do not, since that stop belongs to an earlier move. Without any
        // jog the answer is false.
        const std::vector<int> codes = RequestCodes();
        int lastJog = -1;
        int lastStop = -1;
        for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
            lastJog = codes[static_cast<std::size_t>(i)] == kJog ? i : lastJog;
            lastStop = codes[static_cast<std::size_t>(i)] == kStop ? i : lastStop;
        }
        return lastJog >= 0 && lastStop > lastJog;
    }
    // Tries to take the lock as another program would. The temporary object gives it back at the
    // end of the statement, so asking does not change the state.
    bool UseLockFree() const { return ForeignExchangeLock(m_printer, "_USE").Held(); }
    // Polls until the emulated move has ended.
    void PollUntilStill() {
        // The first poll is unconditional because m_status may still say "not moving" from before
        // the move. The bound of 50 keeps a move that never ends from hanging the test.
        for (int i = 0; i < 50 && (i == 0 || m_status.moving); ++i) {
            Poll();
        }
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(m_status.moving);
    }
    // Ticks of a held button, the panel polling between them.
    void Hold(int controlId, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // Polling first gives each tick a fresh m_status, as the running panel would.
            Poll();
            m_dialog->Button(controlId)->Tick();
        }
    }

    ScriptedMessageBoxes m_boxes;
    std::unique_ptr<JogDialog> m_dialog;
};

TEST_F(JogPadEmulatorTest, AStepPressSendsOneJogOfTheStepSizeHoweverLongItIsHeld) {
    struct Case {
        int id;
        int mode;
        int yAxisSameAsTool;
        int dx, dy, dz, da;  // direction of the step on each axis
    };
    // The Y setting reverses Y and nothing else: button 1273 steps to +Y with 0 and to -Y with 1,
    // and 1274 keeps its +X while its Y turns round.
    const Case cases[] = {
        {1271, CJogButton::kTenSteps, 0, 1, 0, 0, 0},
        {1269, CJogButton::kOneStep, 0, -1, 0, 0, 0},
        {1273, CJogButton::kHundredSteps, 0, 0, 1, 0, 0},
        {1273, CJogButton::kTenSteps, 1, 0, -1, 0, 0},
        {1265, CJogButton::kTenSteps, 0, 0, -1, 0, 0},
        {1265, CJogButton::kTenSteps, 1, 0, 1, 0, 0},
        {1365, CJogButton::kHundredSteps, 0, 0, 0, 1, 0},
        {1266, CJogButton::kOneStep, 0, 0, 0, -1, 0},
        {1274, CJogButton::kTenSteps, 1, 1, -1, 0, 0},
        {1366, CJogButton::kTenSteps, 0, -1, -1, 0, 0},
        {1364, CJogButton::kHundredSteps, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.id << " mode " << c.mode);
        kt316emu_clear_records();
        // The short move ends while the button is still held, so a button that repeated its step
        // would show up as a second jog.
        SetMotionSteps(3);
        PlaceAt(50.0, 80.0, -20.0, 90.0);
        // PlaceAt() changed the emulator behind the status, so values left from the previous case
        // are dropped.
        m_status = MachineStatus{};
        m_settings.bYAxisMoveDirSameAsTool = c.yAxisSameAsTool;
        m_dialog->Pad().SetStepMode(c.mode);
        m_dialog->Press(c.id);
        Hold(c.id, 20);
        m_dialog->Release(c.id);
        const double n = c.mode == CJogButton::kOneStep    ? 1
                         : c.mode == CJogButton::kTenSteps ? 10
                                                           : 100;
        const std::vector<JogWords> jogs = Jogs();
        ASSERT_EQ(jogs.size(), 1u);
        // With a resolution of 0.01 mm, for example, ten steps in +X from 50 mm give 50.1 mm,
        // which is 50100 counts.
        EXPECT_EQ(jogs[0].x, Counts(50.0 + c.dx * n * m_profile.vReso[0]));
        EXPECT_EQ(jogs[0].y, Counts(80.0 + c.dy * n * m_profile.vReso[1]));
        EXPECT_EQ(jogs[0].z, Counts(-20.0 + c.dz * n * m_profile.vReso[2]));
        // The rotary axis takes its step size from its own profile, not from vReso.
        EXPECT_EQ(jogs[0].a, Counts(90.0 + c.da * n * m_profile.rotAxisProfiles[0].dResoCC));
        EXPECT_EQ(jogs[0].speed, 3000);
        // This is a flag and not a counter: it is still 1 in the later cases, although nothing in
        // this loop clears it.
        EXPECT_EQ(m_dialog->moved, 1);
        EXPECT_TRUE(UseLockFree());
        PollUntilStill();
    }
}

// A click shorter than the first tick sends its step all the same, also when its release
// arrives while the first tick asks the machine for its position; it sends no stop.
TEST_F(JogPadEmulatorTest, AQuickClickInAStepModeSendsOneStep) {
    struct Case {
        int mode;
        bool releaseDuringTick;
    };
    const Case cases[] = {{CJogButton::kOneStep, false},
                          {CJogButton::kTenSteps, false},
                          {CJogButton::kHundredSteps, false},
                          {CJogButton::kTenSteps, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " in tick " << c.releaseDuringTick);
        kt316emu_clear_records();
        // The two busy reads hold the tick in its position query long enough for the queued
        // release to be handled inside it.
        SetMotionSteps(3, c.releaseDuringTick ? 2 : 0);
        PlaceAt(50.0, 80.0, -20.0, 0.0);
        m_status = MachineStatus{};
        m_dialog->Pad().SetStepMode(c.mode);
        CJogButton* button = m_dialog->Button(1271);
        if (c.releaseDuringTick) {
            // JogDialog::Press() is not used here because it ticks at once, and the release has to
            // be queued between the press and the tick.
            QTest::mousePress(button, Qt::LeftButton, {}, JogDialog::Centre(1271));
            QTimer::singleShot(0, [this] { m_dialog->Release(1271); });
            button->Tick();
        } else {
            // Press and release follow each other without a tick, so the release has to send the
            // step.
            QTest::mouseClick(button, Qt::LeftButton, {}, JogDialog::Centre(1271));
        }
        const double n = c.mode == CJogButton::kOneStep    ? 1
                         : c.mode == CJogButton::kTenSteps ? 10
                                                           : 100;
        const std::vector<JogWords> jogs = Jogs();
        ASSERT_EQ(jogs.size(), 1u);
        EXPECT_EQ(jogs[0].x, Counts(50.0 + n * m_profile.vReso[0]));
        EXPECT_EQ(jogs[0].speed, 3000);
        // A stop sent after the jog could cut the step short.
        EXPECT_EQ(CountRequests(kStop), 0);
        EXPECT_EQ(m_dialog->moved, 1);
        EXPECT_FALSE(button->IsTimerRunning());
        EXPECT_TRUE(UseLockFree());
        PollUntilStill();
        m_dialog->moved = 0;
    }
}

TEST_F(JogPadEmulatorTest, AContinuousPressMovesToTheEndOfTravelAndStopsOnRelease) {
    struct Case {
        int id;
        int mode;
        int yAxisSameAsTool;
        double x, y, z;  // end of travel
        int speed;
    };
    // The moving axis goes to the limit of the work area and the others keep their place: from X
    // 50, button 1271 aims at 300 and 1269 at 0. The mode changes only the speed.
    const Case cases[] = {
        {1271, CJogButton::kLowSpeed, 0, 300.0, 80.0, -20.0, 200},
        {1269, CJogButton::kHighSpeed, 0, 0.0, 80.0, -20.0, 3000},
        {1273, CJogButton::kLowSpeed, 0, 50.0, 200.0, -20.0, 200},
        {1273, CJogButton::kLowSpeed, 1, 50.0, 0.0, -20.0, 200},
        {1266, CJogButton::kHighSpeed, 0, 50.0, 80.0, -120.0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.id << " mode " << c.mode);
        kt316emu_clear_records();
        m_settings.bYAxisMoveDirSameAsTool = c.yAxisSameAsTool;
        m_dialog->Pad().SetStepMode(c.mode);
        m_dialog->Press(c.id);
        CJogButton* button = m_dialog->Button(c.id);
        EXPECT_EQ(button->IsJogging(), 1);
        // The lock is kept for the whole jog, so no other program can take the machine while it
        // moves.
        EXPECT_FALSE(UseLockFree());
        // Further ticks of a running jog must not send it again; the count below stays at one.
        Hold(c.id, 5);
        const std::vector<JogWords> jogs = Jogs();
        ASSERT_EQ(jogs.size(), 1u);
        EXPECT_EQ(jogs[0].x, Counts(c.x));
        EXPECT_EQ(jogs[0].y, Counts(c.y));
        EXPECT_EQ(jogs[0].z, Counts(c.z));
        EXPECT_EQ(jogs[0].speed, c.speed);
        m_dialog->Release(c.id);
        EXPECT_TRUE(StoppedAfterLastJog());
        EXPECT_EQ(button->IsJogging(), 0);
        EXPECT_TRUE(UseLockFree());
        // The first case relies on the position from SetUp(), so each case puts the machine back
        // for the next one.
        PlaceAt(50.0, 80.0, -20.0, 0.0);
        m_status = MachineStatus{};
    }
}

// From (10, 50) the X limit lies 100 mm away and the Y limit 20 mm: both axes travel 20 mm.
TEST_F(JogPadEmulatorTest, AContinuousDiagonalRunsAt45DegreesToTheNearerLimit) {
    m_profile.area = AxisRange({0.0, 0.0, -120.0}, {110.0, 70.0, 0.0});
    PlaceAt(10.0, 50.0, -20.0, 0.0);
    // No mode is selected, so this also depends on the pad starting in a continuous mode.
    m_dialog->Press(1274);
    m_dialog->Release(1274);
    const std::vector<JogWords> jogs = Jogs();
    ASSERT_EQ(jogs.size(), 1u);
    EXPECT_EQ(jogs[0].x, Counts(30.0));
    EXPECT_EQ(jogs[0].y, Counts(70.0));
}

// The centre has no direction: in a step mode as in a continuous one it moves nothing.
TEST_F(JogPadEmulatorTest, TheCentreButtonSendsNothing) {
    for (int mode : {CJogButton::kOneStep, CJogButton::kLowSpeed}) {
        m_dialog->Pad().SetStepMode(mode);
        CJogButton* centre = m_dialog->Button(1270);
        // The centre button's hit rectangle is empty, so its middle is no useful target; the
        // middle of the 58 pixel picture is pressed instead.
        QTest::mousePress(centre, Qt::LeftButton, {}, QPoint(29, 29));
        EXPECT_FALSE(centre->IsCaptured());
        // Six ticks go past both the first tick and the later repeats, so a tick without a valid
        // press is covered as well.
        for (int i = 0; i < 6; ++i) {
            centre->Tick();
        }
        QTest::mouseRelease(centre, Qt::LeftButton, {}, QPoint(29, 29));
        EXPECT_EQ(CountRequests(kJog), 0) << mode;
        EXPECT_TRUE(UseLockFree());
    }
}

// Every path that ends a press while a continuous jog runs.
TEST_F(JogPadEmulatorTest, EveryEndOfAContinuousPressStopsTheMachineAndFreesTheLock) {
    struct Path {
        const char* name;
        std::function<void(JogPadEmulatorTest&, JogDialog&)> end;
    };
    // Lives outside the table because one of the functions keeps a reference to it.
    QWidget other;
    const Path paths[] = {
        {"release inside", [](auto&, JogDialog& d) { d.Release(1271); }},
        {"release outside the pad",
         [](auto&, JogDialog& d) {
             QTest::mouseRelease(d.Button(1271), Qt::LeftButton, {}, QPoint(-40, -40));
         }},
        {"pointer leaves the ellipse",
         [](auto&, JogDialog& d) { QTest::mouseMove(d.Button(1271), QPoint(1, 1)); }},
        {"mouse taken by another window",
         [&other](auto&, JogDialog& d) {
             other.show();
             other.grabMouse();
             // The button learns of the lost grab when it ticks. The grab is then given back so
             // that it does not disturb the next path.
             d.Button(1271)->Tick();
             other.releaseMouse();
             other.hide();
         }},
        {"window deactivated",
         [](auto&, JogDialog& d) {
             // Sending the event directly makes the test independent of a window system that would
             // really change the active window.
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(&d.Window(), &deactivate);
         }},
        {"message box opens",
         [](auto&, JogDialog& d) {
             QMessageBox box(QMessageBox::Warning, QStringLiteral("Corvane"), QStringLiteral("!"),
                             QMessageBox::Ok, &d.Window());
             box.setWindowModality(Qt::ApplicationModal);
             // show() returns at once, where exec() would wait for an answer; processEvents() then
             // lets the effects of the modal box reach the dialog.
             box.show();
             QCoreApplication::processEvents();
         }},
        {"dialog hidden", [](auto&, JogDialog& d) { d.Window().hide(); }},
        {"dialog closed", [](auto&, JogDialog& d) { d.Window().close(); }},
        {"button destroyed", [](auto&, JogDialog& d) { delete d.Button(1271); }},
        {"button disabled", [](auto&, JogDialog& d) { d.Button(1271)->Enable(0); }},
        {"pad made inactive", [](auto&, JogDialog& d) { d.Pad().SetActive(0); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Some paths hide, close or partly destroy the dialog, so each gets a new one. The old
        // dialog is destroyed by this assignment, before the records are cleared, so nothing it
        // sends is counted.
        m_dialog = std::make_unique<JogDialog>(&m_profile, &m_settings, &m_status, &m_machine);
        kt316emu_clear_records();
        m_status = MachineStatus{};
        m_dialog->Press(1271);
        ASSERT_EQ(CountRequests(kJog), 1);
        path.end(*this, *m_dialog);
        EXPECT_TRUE(StoppedAfterLastJog());
        EXPECT_TRUE(UseLockFree());
        // Button() gives null after the path that deletes the button; there the requests and the
        // lock alone show the outcome.
        if (CJogButton* button = m_dialog->Button(1271)) {
            EXPECT_EQ(button->IsJogging(), 0);
            EXPECT_FALSE(button->IsTimerRunning());
            EXPECT_FALSE(button->IsCaptured());
        }
        // Ending the press must not have started another jog.
        EXPECT_EQ(CountRequests(kJog), 1);
    }
}

// A machine that reports itself working with condition bit 6 clear would hold the release for
// ever; once it stops answering the release ends.
TEST_F(JogPadEmulatorTest, AReleaseEndsWhenTheMachineIsLost) {
    kt316emu_set_condition_bits(Printer(), 1u << 11);
    m_dialog->Press(1271);
    // Brings the condition bit into m_status; the assertion makes sure that the release really
    // meets a machine that says it is working.
    Poll();
    ASSERT_EQ(m_status.working, 1);
    // Set only after the press, so it is the release that runs into the loss.
    kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
    m_dialog->Release(1271);
    EXPECT_EQ(m_dialog->Button(1271)->IsJogging(), 0);
    EXPECT_EQ(m_dialog->Button(1271)->LockHolds(), 0);
    EXPECT_TRUE(UseLockFree());
}

// A release while the step move still runs ends the press; the next press steps again.
TEST_F(JogPadEmulatorTest, AStepReleasedDuringItsMoveLeavesTheButtonReadyForTheNextPress) {
    SetMotionSteps(3);
    m_dialog->Pad().SetStepMode(CJogButton::kTenSteps);
    CJogButton* button = m_dialog->Button(1271);
    const QImage normal = button->pixmap().toImage();
    m_dialog->Press(1271);
    // Nothing polls between the press and this check, so the press itself has to mark the machine
    // as moving.
    ASSERT_EQ(m_status.moving, 1);
    m_dialog->Release(1271);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsTimerRunning());
    EXPECT_EQ(button->pixmap().toImage(), normal);
    // The second step is measured from the place the first one reached, so that move has to finish
    // first.
    PollUntilStill();
    m_dialog->Press(1271);
    m_dialog->Release(1271);
    const std::vector<JogWords> jogs = Jogs();
    ASSERT_EQ(jogs.size(), 2u);
    EXPECT_EQ(jogs[1].x, jogs[0].x + Counts(10 * m_profile.vReso[0]));
    EXPECT_TRUE(UseLockFree());
}

// The release arrives while the tick asks the machine for its position: nothing moves.
TEST_F(JogPadEmulatorTest, AReleaseDuringTheTickMovesNothing) {
    SetMotionSteps(1000, 2);
    CJogButton* button = m_dialog->Button(1271);
    QTest::mousePress(button, Qt::LeftButton, {}, JogDialog::Centre(1271));
    QTimer::singleShot(0, [this] { m_dialog->Release(1271); });
    button->Tick();
    // In a step mode the same timing still sends the step. A continuous jog started now would have
    // no release left to stop it.
    EXPECT_EQ(CountRequests(kJog), 0);
    EXPECT_EQ(button->IsJogging(), 0);
    EXPECT_TRUE(UseLockFree());
}

TEST_F(JogPadEmulatorTest, AnOpenMagazineCoverRefusesThePress) {
    m_settings.bUseATC = 1;
    m_status.magazineCover = 2;
    // With 0 ticks, the box has to come from the press itself and not from the first tick.
    m_dialog->Press(1271, 0);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, platform::LoadString(6012));
    EXPECT_EQ(m_boxes.shown[0].caption, platform::LoadString(506));
    EXPECT_FALSE(m_dialog->Button(1271)->IsCaptured());
    EXPECT_FALSE(m_dialog->Button(1271)->IsTimerRunning());
}

TEST_F(JogPadEmulatorTest, WhileAnotherProgramHoldsTheUseLockThePressWaits) {
    // Held in an optional so that reset() can free the lock in the middle of the press.
    auto foreign = std::make_optional<ForeignExchangeLock>(m_printer, "_USE");
    ASSERT_TRUE(foreign->Held());
    m_dialog->Press(1271, 3);
    EXPECT_EQ(CountRequests(kJog), 0);
    foreign.reset();
    // The same press is still held; the next tick finds the lock free and starts the jog without a
    // new click.
    m_dialog->Button(1271)->Tick();
    EXPECT_EQ(CountRequests(kJog), 1);
    m_dialog->Release(1271);
    EXPECT_TRUE(UseLockFree());
}

TEST_F(JogPadEmulatorTest, DisabledRotaryButtonsShowTheirPictureAndIgnorePresses) {
    m_dialog->Pad().EnableRotaryButtons(0);
    for (const auto& [id, picture] : {std::pair{1363, 389}, std::pair{1364, 388}}) {
        CJogButton* button = m_dialog->Button(id);
        EXPECT_EQ(button->pixmap().toImage(), platform::LoadBitmap(picture).toImage());
        // The press lands on the centre of the ellipse, so it is the disabled state and not the
        // hit test that refuses it.
        m_dialog->Press(id, 0);
        EXPECT_FALSE(button->IsCaptured());
    }
}

}  // namespace

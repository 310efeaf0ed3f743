/*
 * Drives the ATC height, drill workpiece and centre-of-rotation dialogs against an emulated
 * machine, and the last one also against a simulated machine. An operation runs inside the click
 * that starts it, and the click returns when the operation has ended. Whatever must happen
 * meanwhile is therefore scheduled before that click, on m_clock or on a Qt timer. Afterwards the
 * tests compare the requests the machine received, the texts of the message boxes, the button
 * states and the dialog's result. Requests accumulate in one log, so tests that look at a later
 * stage or loop over cases clear it first.
 */
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/CAtcHeightDlg.h"
#include "dialogs/CDrillWorkpieceDlg.h"
#include "dialogs/CRotCenterDlg.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/machine/MachineTestSupport.h"
#include "tests/machine/SimTestSupport.h"

using platform::kIdCancel;
using platform::kIdOk;
using platform::LoadString;

namespace {

constexpr int kStatusRequest = 1;
constexpr int kMoveRequest = 14;
constexpr int kStopRequest = 16;
constexpr int kRotationRequest = 18;
constexpr int kSelectToolRequest = 19;
constexpr int kReturnToolRequest = 20;
constexpr int kAtcHeightRequest = 56;

// Reads the i-th little-endian 32-bit word of a payload. The top byte is widened to unsigned
// first, because shifting a byte of 0x80 or more by 24 would overflow a signed int. The bytes 50
// C3 00 00 give 0xC350, which is 50000. The caller must make sure that 4 * i + 4 bytes are there.
std::int32_t Word(const Bytes& b, std::size_t i) {
    return static_cast<std::int32_t>(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 |
                                     static_cast<std::uint32_t>(b[4 * i + 3]) << 24);
}

// Drops one code and keeps the others in order. The tests use it to take out the status requests,
// so that polling does not disturb the comparison with the commands a dialog sent.
std::vector<int> Without(const std::vector<int>& codes, int dropped) {
    std::vector<int> kept;
    for (int code : codes) {
        if (code != dropped) {
            kept.push_back(code);
        }
    }
    return kept;
}

// The real machine on the emulator with a long-running move for each operation, and the
// operator's message boxes.
class MeasureEmulatorTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        kt316emu_set_timing(Printer(), 0, 200, 2);
    }
    // Converts millimetres to the machine's counts of a thousandth, so -20.0 becomes -20000, and
    // puts the fourth axis at 0. The cast cuts toward zero, so a value that is no whole number of
    // counts is not rounded.
    void PlaceAt(double x, double y, double z) {
        const std::int32_t counts[4] = {static_cast<std::int32_t>(x * 1000),
                                        static_cast<std::int32_t>(y * 1000),
                                        static_cast<std::int32_t>(z * 1000), 0};
        kt316emu_set_position(Printer(), counts);
    }
    // The step words of the rotation-centre requests, in order.
    std::vector<int> RotationSteps() const {
        std::vector<int> steps;
        Kt316EmuRequest r;
        for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
            if (r.code == kRotationRequest) {
                // The step is the first word of the request's payload; the code alone is the same
                // for all five steps.
                steps.push_back(Word(Bytes(r.payload, r.payload + r.size), 0));
            }
        }
        return steps;
    }

    // Lives in the base fixture, so it is destroyed after the dialogs that the derived fixtures
    // hold.
    DialogOperator m_operator;
};

// ATC height.

class AtcHeightTest : public MeasureEmulatorTest {
protected:
    void SetUp() override {
        MeasureEmulatorTest::SetUp();
        m_dialog = std::make_unique<CAtcHeightDlg>(&m_machine);
        m_dialog->show();
    }
    std::unique_ptr<CAtcHeightDlg> m_dialog;
};

TEST_F(AtcHeightTest, ADetectionRunsWithOnlyQuitOfferedThenReportsAndCloses) {
    ASSERT_TRUE(ButtonEnabled(m_dialog.get(), CAtcHeightDlg::kStartId));
    ASSERT_FALSE(ButtonEnabled(m_dialog.get(), CAtcHeightDlg::kQuitId));
    // Starts empty, so the comparison below also fails if the scheduled check never ran.
    std::vector<bool> during;
    m_clock.At(30, [&] {
        during = {ButtonEnabled(m_dialog.get(), CAtcHeightDlg::kStartId),
                  ButtonEnabled(m_dialog.get(), CAtcHeightDlg::kQuitId),
                  ButtonEnabled(m_dialog.get(), kIdCancel)};
        // Escape and a second start do nothing while the machine measures.
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        ClickButton(m_dialog.get(), CAtcHeightDlg::kStartId);
        EXPECT_TRUE(m_dialog->isVisible());
    });
    ClickButton(m_dialog.get(), CAtcHeightDlg::kStartId);
    EXPECT_EQ(during, (std::vector<bool>{false, true, false}));
    // A single height request shows that the second click on Start, made during the measurement,
    // sent nothing.
    EXPECT_EQ(Without(RequestCodes(), kStatusRequest), std::vector<int>{kAtcHeightRequest});
    EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(6118)});
    EXPECT_FALSE(m_dialog->isVisible());
    // The result is kIdCancel after a successful detection too, so it does not tell success from
    // failure; the message text does.
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

// Quit is clicked while the click on Start is still being handled. The stop request must follow
// the height request, and the box then shows text 6119 in place of the 6118 of a finished
// detection.
TEST_F(AtcHeightTest, QuitStopsTheMachineAndSaysTheMeasurementWasStopped) {
    m_clock.At(30, [&] { ClickButton(m_dialog.get(), CAtcHeightDlg::kQuitId); });
    ClickButton(m_dialog.get(), CAtcHeightDlg::kStartId);
    EXPECT_EQ(Without(RequestCodes(), kStatusRequest),
              (std::vector<int>{kAtcHeightRequest, kStopRequest}));
    EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(6119)});
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

TEST_F(AtcHeightTest, AFailedDetectionIsReported) {
    // The machine is lost while it measures.
    m_clock.At(30, [&] { kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1); });
    ClickButton(m_dialog.get(), CAtcHeightDlg::kStartId);
    EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(41750)});
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(AtcHeightTest, QuitIsGreyedBelowMinus80AndALostMachineEndsTheDialog) {
    struct Case {
        double z;
        bool quitOffered;
    };
    // The first two heights lie 0.1 mm to either side of the limit: at -79.9 Quit is still
    // offered, at -80.1 it is grey. The third shows that it stays grey further down.
    const Case cases[] = {{-79.9, true}, {-80.1, false}, {-100.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // An empty optional equals neither true nor false, so a callback that never ran fails the
        // check in each case.
        std::optional<bool> offered;
        m_clock.At(30, [&] {
            PlaceAt(0.0, 0.0, c.z);
            // The timer handler is called directly after the move, so the button is judged by the
            // new height and not by that of an earlier tick.
            m_dialog->OnTimer(CAtcHeightDlg::kTimerId);
            offered = ButtonEnabled(m_dialog.get(), CAtcHeightDlg::kQuitId);
        });
        // Each detection ends the dialog; the next case opens it again.
        m_dialog->show();
        ClickButton(m_dialog.get(), CAtcHeightDlg::kStartId);
        EXPECT_EQ(offered, c.quitOffered);
    }
    // Here no detection is running: the timer handler alone has to notice that the machine is gone
    // and close the dialog.
    m_dialog->show();
    kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1);
    m_dialog->OnTimer(CAtcHeightDlg::kTimerId);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

// Drill workpiece.

class DrillWorkpieceTest : public MeasureEmulatorTest {
protected:
    void SetUp() override {
        MeasureEmulatorTest::SetUp();
        m_dialog = std::make_unique<CDrillWorkpieceDlg>(
            MachineRecords{&m_profile, &m_settings, &m_status, &m_machine});
        m_dialog->show();
    }
    std::unique_ptr<CDrillWorkpieceDlg> m_dialog;
};

// The panel shows user coordinates; the endless turn must start from the machine position.
TEST_F(DrillWorkpieceTest, RotateTurnsTheAxisFromTheMachinePositionUntilStop) {
    m_settings.eCoordSys = 1;
    PlaceAt(50.0, 80.0, -20.0);
    // The panel's position differs from the machine's by a factor of ten. A move built from the
    // panel would carry 5000 in its first word, where the check below expects 50000.
    m_status.x = 5.0;
    m_status.y = 8.0;
    m_status.z = -2.0;
    // The third maximum differs from the others, so the 1800 found in the move's last checked word
    // shows which limit the turn takes.
    m_profile.speed.max = {5100.0, 5100.0, 1800.0};
    // Starts as true, so the check that Rotate was greyed also fails if the callback never ran.
    bool rotateOffered = true;
    m_clock.At(30, [&] {
        rotateOffered = ButtonEnabled(m_dialog.get(), CDrillWorkpieceDlg::kRotateId);
        ClickButton(m_dialog.get(), CDrillWorkpieceDlg::kStopId);
    });
    ClickButton(m_dialog.get(), CDrillWorkpieceDlg::kRotateId);
    EXPECT_FALSE(rotateOffered);
    EXPECT_TRUE(ButtonEnabled(m_dialog.get(), CDrillWorkpieceDlg::kRotateId));
    EXPECT_EQ(Without(RequestCodes(), kStatusRequest),
              (std::vector<int>{kMoveRequest, kStopRequest}));
    // Words 0 to 2 hold the X, Y and Z position in thousandths of a millimetre, word 3 the target
    // of the turn and word 4 the speed. The first three must equal the present position, or the
    // head would travel while the workpiece turns.
    const Bytes move = LastPayload(kMoveRequest);
    EXPECT_EQ(Word(move, 0), 50000);
    EXPECT_EQ(Word(move, 1), 80000);
    EXPECT_EQ(Word(move, 2), -20000);
    // Far beyond any end of a workpiece's turning: the move never ends by itself.
    EXPECT_GT(Word(move, 3), 1000000000);
    EXPECT_EQ(Word(move, 4), 1800);
    EXPECT_EQ(m_dialog->m_stop, 1);
    EXPECT_TRUE(m_dialog->isVisible());
}

// With the status request failing, the dialog has no start position for the move. It must send no
// move, show message 41751 and offer Rotate again.
TEST_F(DrillWorkpieceTest, AnUnreadPositionTurnsNothing) {
    kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, kStatusRequest);
    ClickButton(m_dialog.get(), CDrillWorkpieceDlg::kRotateId);
    EXPECT_EQ(CountRequests(kMoveRequest), 0);
    EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(41751)});
    EXPECT_TRUE(ButtonEnabled(m_dialog.get(), CDrillWorkpieceDlg::kRotateId));
}

TEST_F(DrillWorkpieceTest, EveryWayOutStopsTheMachineFirst) {
    struct Case {
        const char* way;
        // Runs in the middle of the turn. It gets the status as well as the dialog, because the
        // machine error case has to raise the flag before it calls the timer handler.
        std::function<void(CDrillWorkpieceDlg&, MachineStatus&)> leave;
        int result;
    };
    const Case cases[] = {
        {"Close", [](CDrillWorkpieceDlg& d, MachineStatus&) { ClickButton(&d, kIdOk); }, kIdOk},
        {"Escape",
         [](CDrillWorkpieceDlg& d, MachineStatus&) { QTest::keyClick(&d, Qt::Key_Escape); },
         kIdCancel},
        {"close box", [](CDrillWorkpieceDlg& d, MachineStatus&) { d.close(); }, kIdCancel},
        {"machine error",
         [](CDrillWorkpieceDlg& d, MachineStatus& s) {
             s.stateFlags[kErrorFlag] = 1;
             d.OnTimer(CDrillWorkpieceDlg::kTimerId);
         },
         kIdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The dialog and the machine are shared by the cases. The log is emptied so that each case
        // sees one move and one stop, the status is reset so that no error flag carries over, and
        // the dialog is shown again because the case before closed it.
        kt316emu_clear_records();
        m_status = MachineStatus{};
        m_dialog->show();
        m_clock.At(30, [&] { c.leave(*m_dialog, m_status); });
        ClickButton(m_dialog.get(), CDrillWorkpieceDlg::kRotateId);
        EXPECT_EQ(Without(RequestCodes(), kStatusRequest),
                  (std::vector<int>{kMoveRequest, kStopRequest}));
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), c.result);
    }
}

// Centre of rotation.

class RotCenterTest : public MeasureEmulatorTest {
protected:
    // Sets the ATC choice before it builds the dialog, since the wizard's first text already
    // depends on it. Each call replaces the dialog of the call before.
    void Open(int atc) {
        m_settings.nATC = atc;
        m_dialog = std::make_unique<CRotCenterDlg>(
            MachineRecords{nullptr, &m_settings, &m_status, &m_machine});
        m_dialog->show();
    }
    QString Text() const {
        return platform::FindControl<QLabel>(m_dialog.get(), CRotCenterDlg::kTextId)->text();
    }
    // One click runs a whole stage of the wizard and returns when its steps are through: step 8 in
    // the first stage, 16 in the second, and 32, 64 and 128 in the third.
    void Continue() { ClickButton(m_dialog.get(), kIdOk); }
    // Keeps the rotation steps in the list beside the tool requests, so that a comparison also
    // proves the order: the pin is taken before the first step and put back after the last.
    std::vector<int> ToolRequests() const {
        std::vector<int> tools;
        for (int code : RequestCodes()) {
            if (code == kSelectToolRequest || code == kReturnToolRequest ||
                code == kRotationRequest) {
                tools.push_back(code);
            }
        }
        return tools;
    }

    std::unique_ptr<CRotCenterDlg> m_dialog;
};

TEST_F(RotCenterTest, TheWizardSensesInItsOrderAndTakesThePinOnlyWithAnAtc) {
    struct Case {
        int atc;
        unsigned startText;
        std::vector<int> requests;
    };
    // With an ATC there are seven requests: select, five rotation steps, return. Without one only
    // the five steps remain, and the wizard opens with text 6122 in place of 6121.
    const Case cases[] = {
        {1,
         6121,
         {kSelectToolRequest, kRotationRequest, kRotationRequest, kRotationRequest,
          kRotationRequest, kRotationRequest, kReturnToolRequest}},
        {0, 6122, std::vector<int>(5, kRotationRequest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atc);
        kt316emu_clear_records();
        Open(c.atc);
        EXPECT_EQ(Text(), LoadString(c.startText));
        EXPECT_EQ(platform::FindControl<QPushButton>(m_dialog.get(), kIdOk)->text(),
                  LoadString(6300));
        Continue();
        EXPECT_EQ(Text(), LoadString(6305));
        EXPECT_EQ(RotationSteps(), std::vector<int>{8});
        Continue();
        EXPECT_EQ(Text(), LoadString(6307));
        EXPECT_TRUE(m_dialog->isVisible());
        Continue();
        EXPECT_EQ(RotationSteps(), (std::vector<int>{8, 16, 32, 64, 128}));
        EXPECT_EQ(ToolRequests(), c.requests);
        EXPECT_TRUE(Text().isEmpty());
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), kIdOk);
        EXPECT_TRUE(m_operator.Texts().empty());
    }
}

// A failure in step 32 skips 64 and 128; the pin still goes back before the message, also
// when the dialog's timer has seen the machine error while the step was running.
TEST_F(RotCenterTest, AFailedLastStepReturnsThePinAndNamesTheCause) {
    struct Case {
        const char* cause;
        std::function<void(const char*)> fail;
        unsigned message;
    };
    const auto machineError = [](const char* printer) {
        kt316emu_set_firm_error(printer, 0x0101, nullptr, 0);
    };
    const Case cases[] = {
        {"sensor loose", [](const char* printer) { kt316emu_set_port_word(printer, 4, 0); }, 6310},
        {"machine error", machineError, 6311},
        {"machine error seen by the timer during the step",
         [this, machineError](const char* printer) {
             machineError(printer);
             m_clock.At(30, [this] {
                 // Makes sure that polling has already brought the error into the status;
                 // otherwise the timer handler would have nothing to see and the case would not
                 // test what it names. A failing ASSERT leaves only this lambda, not the test.
                 ASSERT_NE(m_status.stateFlags[kErrorFlag], 0);
                 m_dialog->OnTimer(CRotCenterDlg::kTimerId);
                 EXPECT_FALSE(m_dialog->isVisible());
             });
         },
         6311},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Undoes what the case before did to the machine, both the sensor's port word and the
        // firmware error, so that the first two stages run without a fault.
        kt316emu_clear_faults(Printer());
        kt316emu_set_port_word(Printer(), 4, KT316EMU_DEFAULT_PORT4);
        kt316emu_set_firm_error(Printer(), 0, nullptr, 0);
        m_status = MachineStatus{};
        m_operator.boxes.shown.clear();
        Open(1);
        Continue();
        Continue();
        // The log is cleared after two good stages and the fault set only then, so the steps and
        // tool requests checked below belong to the last stage alone.
        kt316emu_clear_records();
        c.fail(Printer());
        m_operator.boxes.answers.push_back(kIdOk);
        Continue();
        EXPECT_EQ(RotationSteps(), std::vector<int>{32});
        EXPECT_EQ(ToolRequests(), (std::vector<int>{kRotationRequest, kReturnToolRequest}));
        ASSERT_FALSE(m_operator.Texts().empty());
        // Only the last box is compared, as others may come before it.
        EXPECT_EQ(m_operator.Texts().back(), LoadString(c.message));
        EXPECT_EQ(m_dialog->result(), kIdCancel);
    }
}

TEST_F(RotCenterTest, QuitInAStepStopsTheMachineAndKeepsTheRestFromRunning) {
    Open(1);
    Continue();
    Continue();
    kt316emu_clear_records();
    m_clock.At(30, [&] { ClickButton(m_dialog.get(), kIdCancel); });
    Continue();
    // Steps 64 and 128 belong to the same stage and would have followed without the click on Quit.
    EXPECT_EQ(RotationSteps(), std::vector<int>{32});
    EXPECT_EQ(CountRequests(kStopRequest), 1);
    // The pin stays in the spindle: the operator stopped the wizard.
    EXPECT_EQ(CountRequests(kReturnToolRequest), 0);
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

// Escape sends a stop request even when no step is running. In the second half a timer call
// without an error leaves the wizard open, which shows that the flag is what closes it afterwards.
TEST_F(RotCenterTest, EscapeQuitsAndAMachineErrorEndsTheWizard) {
    Open(0);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(CountRequests(kStopRequest), 1);
    EXPECT_EQ(m_dialog->result(), kIdCancel);

    Open(0);
    m_dialog->OnTimer(CRotCenterDlg::kTimerId);
    EXPECT_TRUE(m_dialog->isVisible());
    m_status.stateFlags[kErrorFlag] = 1;
    m_dialog->OnTimer(CRotCenterDlg::kTimerId);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

// On the simulated machine every sensing lasts 3 s and always succeeds; a machine error
// raised meanwhile must not let the wizard end as done.
class RotCenterSimTest : public SimMachineTest {
protected:
    DialogOperator m_operator;
};

TEST_F(RotCenterSimTest, AnErrorDuringTheLastStepEndsTheWizardAsFailed) {
    ASSERT_EQ(Initialize(), 0);
    m_settings.nATC = 0;
    CRotCenterDlg dialog(MachineRecords{nullptr, &m_settings, &m_status, m_sim.get()});
    dialog.show();
    ClickButton(&dialog, kIdOk);
    ClickButton(&dialog, kIdOk);
    // A zero timer fires as soon as events are processed, which happens while the last click waits
    // for its sensing. It has to be started before that click, and as a single shot it raises the
    // error once.
    QTimer error;
    error.setSingleShot(true);
    QObject::connect(&error, &QTimer::timeout, [&] {
        m_status.stateFlags[kErrorFlag] = 1;
        dialog.OnTimer(CRotCenterDlg::kTimerId);
    });
    error.start(0);
    ClickButton(&dialog, kIdOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), kIdCancel);
}

}  // namespace

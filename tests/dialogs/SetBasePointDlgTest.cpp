#include <deque>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "controls/CJogButton.h"
#include "dialogs/CSetBasePointDlg.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"
#include "tests/dialogs/JogDialogTestSupport.h"

namespace {

constexpr int kBasePointValues = 26;
constexpr int kToolSensor = 17;
constexpr int kSpindle = 11;
constexpr std::size_t kUsr4 = 152 + 168;
constexpr double kSensorZ = KT316EMU_SENSOR_Z / 1000.0;

using Dlg = CSetBasePointDlg;

// The operator's boxes, after each of which the panel's poll has found the tool sensor in the
// next state of the script (kept as it is once the script is used up).
class SensorDuringBoxes final : public platform::MessageBoxService {
public:
    SensorDuringBoxes(platform::MessageBoxService& boxes, MachineStatus& status,
                      std::deque<int> states)
        : m_boxes(boxes),
          m_status(status),
          m_states(std::move(states)),
          m_previous(platform::SetMessageBoxes(this)) {}
    ~SensorDuringBoxes() override { platform::SetMessageBoxes(m_previous); }

    int Show(QWidget* owner, const QString& caption, const QString& text, unsigned type) override {
        const int answer = m_boxes.Show(owner, caption, text, type);
        if (!m_states.empty()) {
            m_status.toolSensorState = m_states.front();
            m_states.pop_front();
        }
        return answer;
    }

private:
    platform::MessageBoxService& m_boxes;
    MachineStatus& m_status;
    std::deque<int> m_states;
    platform::MessageBoxService* m_previous;
};

class SetBasePointTest : public JogDialogTest {
protected:
    const Triple& BasePoint(int coordSys) const {
        return m_settings.vaBasePointXYZ[static_cast<std::size_t>(coordSys - 1)];
    }
    // A work offset in the machine's parameter image.
    void MarkWorkOffsets(int commandSet) {
        std::array<std::uint8_t, 588> image{};
        kt316emu_get_param_image(Printer(), image.data());
        image[kUsr4 + 3] = 1;
        kt316emu_set_param_image(Printer(), image.data());
        kt316emu_set_command_set(Printer(), commandSet);
        ASSERT_EQ(m_machine.ReloadParameters(2), 0);
    }
};

// "here" takes the current machine position as the origin of the flagged axes of the chosen
// system; the others keep theirs. The choices are remembered for the next opening.
TEST_F(SetBasePointTest, ApplyHereSetsTheChosenAxesOfTheChosenSystemFromThePosition) {
    struct Case {
        int commandSet;
        int systemRow;
        int coordSys;
        int axesRow;
        Triple expected;
    };
    const Case cases[] = {
        {0, 0, 1, 4, {50.0, 80.0, 0.0}},    // native user system, XY Origin
        {1, 1, 4, 2, {0.0, 0.0, -20.0}},    // G55, Z Origin
        {1, 6, 2, 5, {50.0, 80.0, -20.0}},  // EXOFS, XYZ Origin
        {1, 0, 3, 0, {50.0, 0.0, 0.0}},     // G54, X Origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "system " << c.coordSys << " axes " << c.axesRow);
        m_settings.dwCommandSet = c.commandSet;
        m_settings.vaBasePointXYZ = {};
        std::array<std::uint8_t, 588> image{};
        kt316emu_set_param_image(Printer(), image.data());
        kt316emu_set_command_set(Printer(), c.commandSet);
        auto dialog = Open<Dlg>();
        Choose(dialog.get(), Dlg::kBaseSystemId, c.systemRow);
        Choose(dialog.get(), Dlg::kHereAxesId, c.axesRow);
        Click(dialog.get(), Dlg::kApplyHereId);
        EXPECT_EQ(BasePoint(c.coordSys), c.expected);
        for (int other = 1; other <= 8; ++other) {
            if (other != c.coordSys) {
                EXPECT_EQ(BasePoint(other), (Triple{})) << other;
            }
        }
        // The boxes show the new origin.
        EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[0]), QString::number(c.expected[0], 'f', 3));
        dialog.reset();
        auto again = Open<Dlg>();
        EXPECT_EQ(platform::FindControl<QComboBox>(again.get(), Dlg::kBaseSystemId)->currentIndex(),
                  c.systemRow);
        EXPECT_EQ(platform::FindControl<QComboBox>(again.get(), Dlg::kHereAxesId)->currentIndex(),
                  c.axesRow);
    }
}

// Typed values go to the checked axes only; the other axes and the rotary values are sent as
// the settings hold them. A box left as shown keeps the stored value exactly, although the
// display rounds it (to 0.01 in native mode, to 4 decimals of an inch).
TEST_F(SetBasePointTest, ApplyAtMachineCoordinatesTakesTheCheckedBoxesOnly) {
    struct Case {
        int commandSet;
        int inch;
        std::uint8_t checks;
        QString x, z;  // typed; empty: left as shown
        Triple expected;
        // X, Y, Z, A of the request (0.01 mm in native units, else 0.001 mm)
        std::vector<std::int32_t> words;
    };
    const Case cases[] = {
        {1, 0, 5, "12.5", "-7.25", {12.5, 2.0, -7.25}, {12500, 2000, -7250, 450}},
        {1, 1, 1, "1", "", {25.4, 2.0, -3.0}, {25400, 2000, -3000, 450}},
        {0, 0, 1, "", "", {1.0046, 2.0, -3.0}, {100, 200, -300, 450}},
        {0, 1, 5, "", "-0.5", {1.0046, 2.0, -12.7}, {100, 200, -1270, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "set " << c.commandSet << " inch " << c.inch << " x " << c.x.toStdString());
        m_settings.dwCommandSet = c.commandSet;
        const int coordSys = c.commandSet ? 3 : 1;
        m_settings.vaBasePointXYZ[static_cast<std::size_t>(coordSys - 1)] = {1.0046, 2.0, -3.0};
        m_settings.vaBasePointABC[static_cast<std::size_t>(coordSys - 1)] = {4.5, 0.0, 0.0};
        m_state.coordinateBits = c.checks;
        m_app.bInch = c.inch;
        auto dialog = Open<Dlg>();
        EXPECT_EQ(Enabled(dialog.get(), Dlg::kBoxIds[1]), false);
        if (!c.x.isEmpty()) {
            Type(dialog.get(), Dlg::kBoxIds[0], c.x);
        }
        if (!c.z.isEmpty()) {
            Type(dialog.get(), Dlg::kBoxIds[2], c.z);
        }
        kt316emu_clear_records();
        Click(dialog.get(), Dlg::kApplyValuesId);
        EXPECT_EQ(m_settings.vaBasePointXYZ[static_cast<std::size_t>(coordSys - 1)], c.expected);
        std::vector<std::int32_t> words = Words(kBasePointValues);
        ASSERT_EQ(words.size(), 5u);
        words.pop_back();
        EXPECT_EQ(words, c.words);
        EXPECT_TRUE(m_boxes.shown.empty());
    }
}

TEST_F(SetBasePointTest, InNativeModeTheBasePointShowsRoundedToAHundredth) {
    m_settings.vaBasePointXYZ[0] = {12.346, -1.234, 0.0};
    auto dialog = Open<Dlg>();
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[0]), "12.350");
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[1]), "-1.230");
    EXPECT_EQ(Text(dialog.get(), Dlg::kBoxIds[2]), "0.000");
}

// The tool sensor: the attach request repeats while the sensor reports a fault, Cancel ends
// it; a detection that meets the sensor sets the Z origin, one that does not says so.
TEST_F(SetBasePointTest, ZOriginByTheToolSensor) {
    struct Case {
        const char* name;
        int button;
        bool sensorFine;  // what the machine finds
        std::deque<int> answers;
        std::deque<int> sensorAfterBoxes;
        std::vector<unsigned> shown;
        int sensingKind;  // -1: no detection
        double z;         // Z origin of G54 afterwards
    };
    const Case cases[] = {
        {"detection", Dlg::kStartDetectionId, true, {}, {}, {6125}, 0, kSensorZ},
        {"cancelled",
         Dlg::kStartDetectionId,
         true,
         {platform::kIdOk, platform::kIdCancel},
         {4, 4},
         {6125, 6125},
         -1,
         -3.0},
        {"asked until ready", Dlg::kStartDetectionId, true, {}, {4, 0}, {6125, 6125}, 0, kSensorZ},
        {"sensor lost", Dlg::kStartDetectionId, false, {}, {}, {6125, 6310}, 0, -3.0},
        {"centre", Dlg::kApplyCentreId, true, {}, {}, {6116, 6120}, 1, kSensorZ},
        {"centre asked until ready",
         Dlg::kApplyCentreId,
         true,
         {},
         {4, 4, 0},
         {6116, 6116, 6116, 6120},
         1,
         kSensorZ},
        {"centre lost", Dlg::kApplyCentreId, false, {}, {}, {6116, 6310}, 1, -3.0},
    };
    m_settings.dwCommandSet = 1;
    m_settings.nRotAxis = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A work offset on the machine makes the centre of rotation available; G54 has its
        // Z origin at -3 mm.
        MarkWorkOffsets(1);
        ASSERT_EQ(m_machine.SetBasePointValues(3, 4, 0.0, 0.0, -3.0, 0.0, 0.0, 0.0), 0);
        m_settings.nRotAxis = 1;
        SetPort(4, c.sensorFine ? KT316EMU_DEFAULT_PORT4 : 0);
        m_state.centreAxesIndex = 1;
        auto dialog = Open<Dlg>();
        // The record as the panel's poll leaves it when the button is pressed: sensor ready.
        m_status.toolSensorState = 0;
        dialog->OnTimer(CMachineDialog::kTimerId);
        m_boxes.answers = c.answers;
        m_boxes.shown.clear();
        kt316emu_clear_records();
        {
            SensorDuringBoxes boxes(m_boxes, m_status, c.sensorAfterBoxes);
            Click(dialog.get(), c.button);
        }
        EXPECT_EQ(ShownIds(), c.shown);
        if (c.sensingKind < 0) {
            EXPECT_EQ(CountRequests(kToolSensor), 0);
        } else {
            ASSERT_EQ(CountRequests(kToolSensor), 1);
            EXPECT_EQ(Words(kToolSensor)[1], c.sensingKind);
        }
        if (c.button == Dlg::kStartDetectionId && c.sensingKind >= 0) {
            EXPECT_EQ(Words(kSpindle), (std::vector<std::int32_t>{0, 0}));  // spindle stopped
            EXPECT_EQ(Text(dialog.get(), CJogDialog::kSpindleButtonId),
                      platform::LoadString(32788));
        }
        EXPECT_NEAR(m_settings.vaBasePointXYZ[2][2], c.z, 1e-9);
        // The controls are back.
        EXPECT_TRUE(Enabled(dialog.get(), platform::kIdOk));
        EXPECT_FALSE(Enabled(dialog.get(), Dlg::kQuitId));
        m_status.toolSensorState = 0;
    }
}

// Opening in each command set: the lists, the step choice and what is available.
TEST_F(SetBasePointTest, OpeningFollowsTheCommandSetAndTheRotaryAxis) {
    struct Case {
        int commandSet;
        int rotary;
        int rememberedStep;
        int systemRow;
        int baseRows, panelRows, openedStep;
        bool oneStep, aOriginApply, centre;
    };
    const Case cases[] = {
        {0, 0, 0, 3, 1, 2, 1, false, false, false},
        {1, 0, 0, 0, 7, 8, 0, true, false, false},
        {1, 1, 2, 0, 7, 8, 2, true, true, true},
        {1, 1, 4, 6, 7, 8, 4, true, true, false},  // EXOFS: no centre of rotation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "set " << c.commandSet << " rotary " << c.rotary << " row " << c.systemRow);
        MarkWorkOffsets(c.commandSet);
        m_settings.nRotAxis = c.rotary;
        m_state = JogDialogState{};
        m_state.stepMode = c.rememberedStep;
        m_state.baseSystemIndex = c.systemRow;
        m_state.hereAxesIndex = 3;  // A Origin
        auto dialog = Open<Dlg>();
        auto* base = platform::FindControl<QComboBox>(dialog.get(), Dlg::kBaseSystemId);
        EXPECT_EQ(base->count(), c.baseRows);
        EXPECT_EQ(
            platform::FindControl<QComboBox>(dialog.get(), CJogDialog::kPanelSystemId)->count(),
            c.panelRows);
        EXPECT_EQ(m_state.stepMode, c.openedStep);
        EXPECT_EQ(dialog->Pad().Button(0)->StepMode(), c.openedStep);
        EXPECT_TRUE(platform::FindControl<QAbstractButton>(
                        dialog.get(), CJogDialog::kStepIds[static_cast<std::size_t>(c.openedStep)])
                        ->isChecked());
        EXPECT_EQ(Enabled(dialog.get(), CJogDialog::kStepIds[0]), c.oneStep);
        EXPECT_EQ(Enabled(dialog.get(), Dlg::kApplyHereId), c.aOriginApply);
        EXPECT_EQ(Enabled(dialog.get(), Dlg::kApplyCentreId), c.centre);
        EXPECT_EQ(Enabled(dialog.get(), Dlg::kCentreAxesId), c.centre);
        EXPECT_EQ(platform::FindControl<QWidget>(dialog.get(), Dlg::kOffsetNoteId)->isVisible(),
                  c.commandSet == 1);
        Choose(dialog.get(), Dlg::kHereAxesId, 2);
        EXPECT_TRUE(Enabled(dialog.get(), Dlg::kApplyHereId));
    }
}

// The panel's coordinate system follows the list and the panel is told the row.
TEST_F(SetBasePointTest, ThePanelSystemListSwitchesThePanel) {
    m_settings.dwCommandSet = 1;
    m_settings.eCoordSys = 5;
    auto dialog = Open<Dlg>();
    auto* list = platform::FindControl<QComboBox>(dialog.get(), CJogDialog::kPanelSystemId);
    EXPECT_EQ(list->currentIndex(), 2);
    Choose(dialog.get(), CJogDialog::kPanelSystemId, 7);
    EXPECT_EQ(m_settings.eCoordSys, 10);
    EXPECT_EQ(panelRows, (std::vector<int>{7}));
}

}  // namespace

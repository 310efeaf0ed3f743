/*
 * Lets the operator set the base point of a coordinate system from the current position, from the
 * centre of rotation, by a sensor, or from typed coordinates. Each of these hands the work to the
 * machine and then calls ShowBasePoint, which reads the stored point back into the boxes. During a
 * sensing EnableControls(false) locks the dialog except for Quit, and m_busy tells the timer steps
 * to keep detection off. List choices and ticked axes are kept in the shared JogDialogState, from
 * which OnInitDialog restores them.
 */
#include "dialogs/CSetBasePointDlg.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/JogDialogState.h"
#include "controls/FormatConstants.h"
#include "dialogs/CoordSystemRows.h"
#include "dialogs/JogDialogTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/CLocaleText.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using platform::RegisterControl;

namespace {

// 1 / 25.4, as the stored base points are in millimetres: 25.4 is shown as 1 inch.
constexpr double kMmToInch = 0.03937007874015748;
// Row numbers in the m_centreAxes list; they have to follow the order of kCentreRows.
constexpr int kYOriginRow = 0;
constexpr int kZOriginRow = 1;
// Y as an axis bit, 1 << 1, the same value that the Y row of kCentreRows carries.
constexpr int kYAxis = 2;
constexpr int kZOriginSensing = 1;
constexpr int kToolSensorSensing = 0;
constexpr unsigned kAttachZSensorId = 6116;
constexpr unsigned kAttachToolSensorId = 6125;
constexpr unsigned kMeasuredId = 6120;
constexpr unsigned kSensorLooseId = 6310;
constexpr std::array<unsigned, 3> kCheckTexts{jog_ids::kX, jog_ids::kY, jog_ids::kZ};

// The origins the centre of rotation gives: Y and Z.
const std::vector<ListRow> kCentreRows{{2046, 2}, {2047, 4}};

// With id 0 the label is not registered, so this suits labels that are never looked up or greyed
// later.
QLabel* Label(unsigned textId, int id = 0) {
    auto* label = new QLabel(LoadString(textId));
    return id ? RegisterControl(label, id) : label;
}

// In native mode the shown value is rounded to 0.01 of the display unit, half away from zero.
double NativeRounded(double v) {
    // trunc cuts towards zero, so the half step has to carry the sign of the value: 1.236 becomes
    // 1.241 and then 1.24, and -1.236 becomes -1.24. Zero gets no offset and stays zero.
    const double sign = v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
    return std::trunc((v + 0.005 * sign) * 100.0) * 0.01;
}

}  // namespace

CSetBasePointDlg::CSetBasePointDlg(const MachineRecords& records, PanelSystemSelector panel,
                                   JogDialogState* state, QWidget* parent)
    : CJogDialog(kTemplateId, records, std::move(panel), state, parent) {
    setWindowTitle(LoadString(jog_ids::kSetBasePoint));
    LayOut(BuildBasePointGroup(), kRpmLabelId);
}

// Builds the group row by row. The row counter is advanced by the last widget of a row, so a
// widget added after that one lands in the next row.
QLayout* CSetBasePointDlg::BuildBasePointGroup() {
    auto* group = new QGroupBox(LoadString(jog_ids::kSetBasePoint));
    auto* grid = new QGridLayout(group);
    int row = 0;
    m_baseSystem = RegisterControl(new QComboBox, kBaseSystemId);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // OnInitDialog can fill and preset the lists without running these handlers.
    connect(m_baseSystem, &QComboBox::activated, this, [this] { OnBaseSystemChange(); });
    grid->addWidget(m_baseSystem, row, 0, 1, 2);
    grid->addWidget(Label(jog_ids::kOffsetFromExofs, kOffsetNoteId), row++, 2, 1, 3);

    m_hereAxes = RegisterControl(new QComboBox, kHereAxesId);
    connect(m_hereAxes, &QComboBox::activated, this, [this] { OnHereAxesChange(); });
    grid->addWidget(m_hereAxes, row, 0, 1, 2);
    grid->addWidget(Label(jog_ids::kHere), row, 2, 1, 2);
    grid->addWidget(Label(jog_ids::kSet), row, 4, Qt::AlignRight);
    auto* applyHere = MakeButton(jog_ids::kApply, kApplyHereId);
    connect(applyHere, &QPushButton::clicked, this, [this] { OnApplyHere(); });
    grid->addWidget(applyHere, row++, 5);

    m_centreAxes = RegisterControl(new QComboBox, kCentreAxesId);
    connect(m_centreAxes, &QComboBox::activated, this,
            [this] { m_state->centreAxesIndex = m_centreAxes->currentIndex(); });
    grid->addWidget(m_centreAxes, row, 0, 1, 2);
    grid->addWidget(Label(jog_ids::kAtCentre, kAtCentreLabelId), row, 2, 1, 2);
    grid->addWidget(Label(jog_ids::kSet, kCentreSetLabelId), row, 4, Qt::AlignRight);
    auto* applyCentre = MakeButton(jog_ids::kApply, kApplyCentreId);
    connect(applyCentre, &QPushButton::clicked, this, [this] { OnApplyCentre(); });
    grid->addWidget(applyCentre, row++, 5);

    grid->addWidget(Label(jog_ids::kZBySensor, kZBySensorLabelId), row, 0, 1, 4);
    auto* detect = MakeButton(jog_ids::kStartDetection, kStartDetectionId);
    connect(detect, &QPushButton::clicked, this, [this] { OnStartDetection(); });
    grid->addWidget(detect, row, 4);
    auto* quit = MakeButton(jog_ids::kQuit, kQuitId);
    connect(quit, &QPushButton::clicked, this, [this] { OnQuit(); });
    grid->addWidget(quit, row++, 5);

    grid->addWidget(Label(jog_ids::kAtMachineCoordinate, kAtMachineLabelId), row++, 0, 1, 6);
    auto* boxes = new QGridLayout;
    for (std::size_t axis = 0; axis < kBoxIds.size(); ++axis) {
        m_checks[axis] =
            RegisterControl(new QCheckBox(LoadString(kCheckTexts[axis])), kCheckIds[axis]);
        // Setting the tick from code does not send clicked, which is why OnInitDialog calls
        // OnCheck itself for each axis.
        connect(m_checks[axis], &QCheckBox::clicked, this,
                [this, axis] { OnCheck(static_cast<int>(axis)); });
        m_boxes[axis] = RegisterControl(new QLineEdit, kBoxIds[axis]);
        m_boxes[axis]->setAlignment(Qt::AlignRight);
        ValidateOnFocusLoss(m_boxes[axis]);
        boxes->addWidget(m_checks[axis], static_cast<int>(axis), 0);
        boxes->addWidget(m_boxes[axis], static_cast<int>(axis), 1);
    }
    // The three axis lines span three grid rows, and Set and Apply sit in the last of them, level
    // with Z.
    grid->addLayout(boxes, row, 0, 3, 3);
    grid->addWidget(Label(jog_ids::kSet), row + 2, 4, Qt::AlignRight);
    auto* applyValues = MakeButton(jog_ids::kApply, kApplyValuesId);
    connect(applyValues, &QPushButton::clicked, this, [this] { OnApplyValues(); });
    grid->addWidget(applyValues, row + 2, 5);
    grid->setColumnStretch(3, 1);

    auto* holder = new QVBoxLayout;
    holder->addWidget(group);
    holder->addStretch();
    return holder;
}

// The lists have to be filled and their rows selected before EnableControls and ShowBasePoint run,
// because both look up the selected coordinate system.
void CSetBasePointDlg::OnInitDialog() {
    m_speedFollows = 0;
    CMachineDialog::OnInitDialog();
    InitJogPad();

    const bool nc = IsNcMode(m_settings->dwCommandSet);
    FillList(m_hereAxes, OriginRows());
    m_hereAxes->setCurrentIndex(m_state->hereAxesIndex);
    FillList(m_centreAxes, kCentreRows);
    m_centreAxes->setCurrentIndex(m_state->centreAxesIndex);
    FillList(m_baseSystem, CoordSystemRows(m_settings->dwCommandSet, false));
    // A row remembered from NC mode is not carried into native mode: a stored 3 becomes 0, the
    // first row.
    if (!nc && m_state->baseSystemIndex > 0) {
        m_state->baseSystemIndex = 0;
    }
    m_baseSystem->setCurrentIndex(m_state->baseSystemIndex);
    InitPanelSystem();

    InitStepMode();
    EnableControls(true);
    InitSpindle();
    m_busy = 0;

    CentreAvailability();
    FindControl<QWidget>(this, kOffsetNoteId)->setVisible(nc);
    ShowBasePoint();
    for (std::size_t axis = 0; axis < m_checks.size(); ++axis) {
        // One bit per axis, X lowest: a stored 5 ticks X and Z and leaves Y clear.
        m_checks[axis]->setChecked((m_state->coordinateBits >> axis) & 1);
        OnCheck(static_cast<int>(axis));
    }

    m_coverOpenSeen = MainCoverOpen() ? 1 : 0;
    // EnableControls leaves the spindle controls as they are while the cover is open, so they are
    // switched off here.
    if (m_coverOpenSeen) {
        SetSpindleControlsEnabled(false);
    }
    m_jogMoved = 0;
    m_movingSeen = m_status->moving;
    m_controlsEnabled = 1;
}

// Handles the boxes in axis order and gives up at the first that fails its transfer or its limits
// of plus and minus kBoxLimit.
bool CSetBasePointDlg::Exchange(bool save) {
    for (std::size_t axis = 0; axis < kBoxIds.size(); ++axis) {
        if (!DdxLength(save, kBoxIds[axis], m_values[axis]) ||
            !DdvLength(save, m_values[axis], -kBoxLimit, kBoxLimit)) {
            return false;
        }
    }
    return true;
}

// Has to build the list with the same arguments as OnInitDialog, or the selected row would stand
// for another system. Codes start at 1, hence the code - 1 wherever the base point arrays are
// indexed.
int CSetBasePointDlg::BaseSystemCode() const {
    return SelectedValue(m_baseSystem, CoordSystemRows(m_settings->dwCommandSet, false));
}

// Replaces whatever is in the boxes, including typed values not yet applied, and remembers the
// texts so that OnApplyValues can tell which boxes were edited.
void CSetBasePointDlg::ShowBasePoint() {
    const Triple& xyz = m_settings->vaBasePointXYZ[static_cast<std::size_t>(BaseSystemCode() - 1)];
    const bool native = !IsNcMode(m_settings->dwCommandSet);
    for (std::size_t axis = 0; axis < m_boxes.size(); ++axis) {
        // Converted before rounding, so the 0.01 applies to the unit on display: 10 mm in inches
        // is 0.3937 and is shown from 0.39 in native mode.
        double v = m_inch ? xyz[axis] * kMmToInch : xyz[axis];
        if (native) {
            v = NativeRounded(v);
        }
        m_shownTexts[axis] = QString::fromStdString(
            ctext::Format(m_inch ? formats::kInches : formats::kMillimetres, v));
        m_boxes[axis]->setText(m_shownTexts[axis]);
    }
}

// Needs a rotary axis, work offsets, a system other than the common offset, and a tool sensor not
// in fault. The sensor state can change at any moment, so the timer steps repeat this check.
void CSetBasePointDlg::CentreAvailability() {
    const bool available = m_settings->nRotAxis > 0 && m_machine->HasWorkOffsets() == 1 &&
                           BaseSystemCode() != kCommonOffset &&
                           m_status->toolSensorState != kSensorFault;
    for (int id : {kCentreAxesId, kAtCentreLabelId, kCentreSetLabelId}) {
        FindControl<QWidget>(this, id)->setEnabled(available);
    }
    // Apply also needs the controls to be on, while the list and labels above keep their state
    // during a sensing.
    FindControl<QWidget>(this, kApplyCentreId)->setEnabled(available && m_controlsEnabled == 1);
}

// "A Origin" sets nothing without a rotary axis.
void CSetBasePointDlg::UpdateHereApply() {
    FindControl<QWidget>(this, kApplyHereId)
        ->setEnabled(m_controlsEnabled == 1 &&
                     (m_settings->nRotAxis > 0 || m_hereAxes->currentIndex() != kAOriginRow));
}

void CSetBasePointDlg::EnableControls(bool on) {
    // Set first, because UpdateHereApply and CentreAvailability below read it.
    m_controlsEnabled = on ? 1 : 0;
    m_pad.SetActive(on ? 1 : 0);
    UpdateHereApply();
    if (!MainCoverOpen()) {
        SetSpindleControlsEnabled(on && m_settings->bCtrlSpindleRev);
    }
    FindControl<QWidget>(this, kReturnToOriginId)->setEnabled(on);
    bool anyChecked = false;
    for (std::size_t axis = 0; axis < m_checks.size(); ++axis) {
        m_checks[axis]->setEnabled(on);
        // A coordinate box opens only with its own tick, and Apply needs at least one tick.
        m_boxes[axis]->setEnabled(on && m_checks[axis]->isChecked());
        anyChecked = anyChecked || m_checks[axis]->isChecked();
    }
    FindControl<QWidget>(this, kApplyValuesId)->setEnabled(on && anyChecked);
    CentreAvailability();
    // The reverse of the other controls: Quit is there to break off a sensing and is greyed when
    // none is running.
    FindControl<QWidget>(this, kQuitId)->setEnabled(!on);
    m_close->setEnabled(on);
}

void CSetBasePointDlg::OnBaseSystemChange() {
    ShowBasePoint();
    m_state->baseSystemIndex = m_baseSystem->currentIndex();
    // Moving to or from the common offset changes whether the centre of rotation can be used.
    CentreAvailability();
}

void CSetBasePointDlg::OnHereAxesChange() {
    if (!m_busy) {
        UpdateHereApply();
    }
    m_state->hereAxesIndex = m_hereAxes->currentIndex();
}

void CSetBasePointDlg::OnApplyHere() {
    m_machine->SetBasePointHere(BaseSystemCode(), SelectedValue(m_hereAxes, OriginRows()));
    ShowBasePoint();
}

// Asks at least once, even if the sensor already reports no fault, since the operator has to
// confirm that it is attached. OK with the sensor still in fault brings the question back; Cancel
// is the way out.
bool CSetBasePointDlg::SensorAttached(unsigned messageId) {
    do {
        if (Ask(messageId, platform::kMbOkCancel) == platform::kIdCancel) {
            return false;
        }
    } while (m_status->toolSensorState == kSensorFault);
    return true;
}

// The caller has to switch the controls off beforehand and on again afterwards. The stop flag is
// cleared just before the detection, so that an earlier Quit does not count against this one. A
// nonzero result is reported here and also returned.
int CSetBasePointDlg::DetectWithControlsOff(int sensingKind) {
    m_stopRequested = 0;
    const int result = m_machine->DetectToolSensor(BaseSystemCode(), sensingKind);
    if (result != 0) {
        Ask(kSensorLooseId, platform::kMbOk);
    }
    return result;
}

void CSetBasePointDlg::OnApplyCentre() {
    const int code = BaseSystemCode();
    // The Y origin is set without a sensing, so the controls stay on and no sensor is asked for.
    if (m_centreAxes->currentIndex() == kYOriginRow) {
        m_busy = 1;
        m_machine->SetOriginAtNextCoordinate(code, kYAxis);
        m_busy = 0;
        ShowBasePoint();
        return;
    }
    if (m_centreAxes->currentIndex() != kZOriginRow || !SensorAttached(kAttachZSensorId)) {
        return;
    }
    m_busy = 1;
    EnableControls(false);
    FindControl<QWidget>(this, kApplyCentreId)->setEnabled(false);
    // The success message needs both a zero result and no Quit during the run, so a broken-off
    // measurement is not announced as done.
    if (DetectWithControlsOff(kZOriginSensing) == 0 && !m_stopRequested) {
        Ask(kMeasuredId, platform::kMbOk);
    }
    // Runs after success, failure and Quit alike; it also greys Quit again.
    EnableControls(true);
    m_busy = 0;
    ShowBasePoint();
}

void CSetBasePointDlg::OnStartDetection() {
    if (!SensorAttached(kAttachToolSensorId)) {
        return;
    }
    m_busy = 1;
    EnableControls(false);
    SetSpindleButtonText(false);
    // The spindle is set to 0 before the sensing begins, with its button text already changed to
    // match.
    m_machine->SetSpindle(0);
    DetectWithControlsOff(kToolSensorSensing);
    EnableControls(true);
    m_busy = 0;
    ShowBasePoint();
}

void CSetBasePointDlg::OnQuit() {
    // Set before the movement stops, so that OnApplyCentre finds it when its detection returns.
    // The controls are not switched on here; the handler that started the detection does that.
    m_stopRequested = 1;
    StopJogging();
    m_machine->StopMovement();
}

void CSetBasePointDlg::OnCheck(int axis) {
    const auto i = static_cast<std::size_t>(axis);
    const bool checked = m_checks[i]->isChecked();
    m_boxes[i]->setEnabled(checked && m_controlsEnabled != 0);
    // Changes this axis's bit and leaves the others: clearing Z in 5 gives 5 & 251 = 1, so X stays
    // ticked.
    const auto bit = static_cast<std::uint8_t>(1u << axis);
    m_state->coordinateBits = checked ? (m_state->coordinateBits | bit)
                                      : (m_state->coordinateBits & static_cast<std::uint8_t>(~bit));
    const bool any = std::any_of(m_checks.begin(), m_checks.end(),
                                 [](const QCheckBox* c) { return c->isChecked(); });
    FindControl<QWidget>(this, kApplyValuesId)->setEnabled(any && m_controlsEnabled != 0);
}

// The boxes are taken as lengths, strictly parsed and range-checked; a box whose text is still
// the one shown keeps the stored value, so that the rounding of the display never drifts it.
void CSetBasePointDlg::OnApplyValues() {
    if (!Validate()) {
        return;
    }
    const int code = BaseSystemCode();
    const auto index = static_cast<std::size_t>(code - 1);
    // Starts from the stored point, so axes that are not ticked or not edited go to the machine
    // with their present values.
    Triple xyz = m_settings->vaBasePointXYZ[index];
    const Triple abc = m_settings->vaBasePointABC[index];
    int flags = 0;
    for (std::size_t axis = 0; axis < m_checks.size(); ++axis) {
        if (!m_checks[axis]->isChecked()) {
            continue;
        }
        // Tells the machine which axes are meant: X and Z ticked give 1 | 4 = 5.
        flags |= 1 << axis;
        // A stored 12.3456 that native mode rounds to 12.35 goes back as 12.3456 as long as the
        // text is unchanged.
        if (m_boxes[axis]->text() != m_shownTexts[axis]) {
            xyz[axis] = m_values[axis];
        }
    }
    m_machine->SetBasePointValues(code, flags, xyz[0], xyz[1], xyz[2], abc[0], abc[1], abc[2]);
    ShowBasePoint();
}

// While m_busy is set the button stays off whatever the sensor reports; otherwise button and label
// follow the sensor state, which changes without any event of this dialog.
void CSetBasePointDlg::OwnTimerSteps() {
    auto* detect = FindControl<QWidget>(this, kStartDetectionId);
    if (m_busy) {
        detect->setEnabled(false);
    } else {
        const bool ready = m_status->toolSensorState != kSensorFault;
        detect->setEnabled(ready);
        FindControl<QWidget>(this, kZBySensorLabelId)->setEnabled(ready);
    }
    CentreAvailability();
}

void CSetBasePointDlg::OnMainCoverChange(bool open) {
    SetSpindleControlsEnabled(!open);
}

QWidget* CSetBasePointDlg::SpindleChangeBlocked() const {
    return FindControl<QWidget>(this, kQuitId);
}

// Ignored during a sensing, which has to be ended with Quit first. Otherwise movement is stopped
// before the dialog closes, so that no jog goes on without it.
void CSetBasePointDlg::accept() {
    if (m_controlsEnabled != 1) {
        return;
    }
    m_machine->StopMovement();
    CJogDialog::accept();
}

// Escape and the close box obey the same lock as the Close button.
void CSetBasePointDlg::reject() {
    if (m_controlsEnabled != 1) {
        return;
    }
    m_machine->StopMovement();
    CJogDialog::reject();
}

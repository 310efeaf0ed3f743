/*
 * Moves the tool to an origin, to the view position or to typed coordinates, and turns the rotary
 * axis, next to the jog controls of the base dialog. The choices are kept in the JogDialogState
 * passed in. Coordinate moves and rotations call Validate before they use m_values, then share
 * MoveTo. Each command switches the controls off before it is sent and on again afterwards;
 * m_controlsEnabled records this and also decides whether the dialog may close.
 */
#include "dialogs/CToolMoveDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/JogDialogState.h"
#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "controls/FormatConstants.h"
#include "dialogs/CoordSystemRows.h"
#include "dialogs/JogDialogTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/CLocaleText.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using platform::RegisterControl;

namespace {

constexpr int kXyzFlags = 7;
constexpr unsigned kCloseMagazineId = 6012;
constexpr unsigned kEnterNumberId = 61713;
constexpr unsigned kNumberRangeId = 61715;
constexpr std::array<unsigned, 4> kAxisTexts{jog_ids::kAxisX, jog_ids::kAxisY, jog_ids::kAxisZ,
                                             jog_ids::kAxisA};

// The lookup result is used unchecked, so the id must belong to a control that has already been
// built.
void Enable(const QWidget* dialog, int id, bool on) {
    FindControl<QWidget>(dialog, id)->setEnabled(on);
}

QString FormatNumber(const char* format, double value) {
    return QString::fromStdString(ctext::Format(format, value));
}

}  // namespace

CToolMoveDlg::CToolMoveDlg(const MachineRecords& records, PanelSystemSelector panel,
                           JogDialogState* state, QWidget* parent)
    : CJogDialog(kTemplateId, records, std::move(panel), state, parent) {
    setWindowTitle(LoadString(jog_ids::kToolMovement));
    auto* right = new QVBoxLayout;
    right->addLayout(BuildMoveTo());
    right->addLayout(BuildDestination());
    auto* stopRow = new QHBoxLayout;
    stopRow->addStretch();
    auto* stop = MakeButton(jog_ids::kStop, kStopId);
    connect(stop, &QPushButton::clicked, this, [this] { OnStop(); });
    stopRow->addWidget(stop);
    right->addLayout(stopRow);
    right->addStretch();
    LayOut(right, kRpmLabelId);
}

QLayout* CToolMoveDlg::BuildMoveTo() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(LoadString(jog_ids::kMoveTo)), 0, 0);
    m_moveTo = RegisterControl(new QComboBox, kMoveToListId);
    // The activated signal comes from user choices only, so filling the list and setting its index
    // in OnInitDialog does not overwrite the remembered row.
    connect(m_moveTo, &QComboBox::activated, this, [this] { OnMoveToChange(); });
    grid->addWidget(m_moveTo, 0, 1);
    auto* move = MakeButton(jog_ids::kMove, kMoveToOriginId);
    connect(move, &QPushButton::clicked, this, [this] { OnMoveToOrigin(); });
    grid->addWidget(move, 0, 2);
    auto* view = MakeButton(jog_ids::kMoveToView, kMoveToViewId);
    connect(view, &QPushButton::clicked, this, [this] { OnMoveToView(); });
    grid->addWidget(view, 1, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

QLayout* CToolMoveDlg::BuildDestination() {
    auto* group = new QGroupBox(LoadString(jog_ids::kDestination));
    auto* grid = new QGridLayout(group);
    auto* absolute =
        RegisterControl(new QRadioButton(LoadString(jog_ids::kCoordinates)), kAbsoluteId);
    connect(absolute, &QRadioButton::clicked, this, [this] { OnRelative(0); });
    grid->addWidget(absolute, 0, 0, 1, 3);
    m_destination = RegisterControl(new QComboBox, kDestinationId);
    connect(m_destination, &QComboBox::activated, this,
            [this] { m_state->destinationIndex = m_destination->currentIndex(); });
    grid->addWidget(m_destination, 0, 3, 1, 2);
    auto* current = MakeButton(jog_ids::kGetCurrent, kGetCurrentId);
    connect(current, &QPushButton::clicked, this, [this] { OnGetCurrent(); });
    grid->addWidget(current, 1, 3, 1, 2);
    auto* relative = RegisterControl(new QRadioButton(LoadString(jog_ids::kRelative)), kRelativeId);
    connect(relative, &QRadioButton::clicked, this, [this] { OnRelative(1); });
    grid->addWidget(relative, 2, 0, 1, 5);

    for (std::size_t axis = 0; axis < kBoxIds.size(); ++axis) {
        // Rows 0 to 2 hold the mode choice, so X, Y, Z and A take rows 3 to 6. The Move button
        // below sits in row 5 beside Z, and Rotate in row 6 beside A; changing this base row means
        // changing those too.
        const int row = 3 + static_cast<int>(axis);
        auto* picture = RegisterControl(new CImageStatic, kPictureIds[axis]);
        picture->SetBitmap(axis < 3 ? kLinearPicture : kRotaryPicture, 0, kDialogBackground);
        grid->addWidget(picture, row, 0);
        auto* label =
            RegisterControl(new QLabel(LoadString(kAxisTexts[axis])), kAxisLabelIds[axis]);
        m_boxes[axis] = RegisterControl(new QLineEdit, kBoxIds[axis]);
        m_boxes[axis]->setAlignment(Qt::AlignRight);
        ValidateOnFocusLoss(m_boxes[axis]);
        label->setBuddy(m_boxes[axis]);
        grid->addWidget(label, row, 1, Qt::AlignRight);
        grid->addWidget(m_boxes[axis], row, 2);
        const bool angle = axis == 3;
        grid->addWidget(
            RegisterControl(new QLabel(LoadString(angle ? jog_ids::kDegrees : jog_ids::kMm)),
                            angle ? kDegreesId : kUnitIds[axis]),
            row, 3);
    }
    auto* move = MakeButton(jog_ids::kMove, kMoveToCoordinatesId);
    connect(move, &QPushButton::clicked, this, [this] { OnMoveToCoordinates(); });
    grid->addWidget(move, 5, 4);
    auto* rotate = MakeButton(jog_ids::kRotate, kRotateId);
    connect(rotate, &QPushButton::clicked, this, [this] { OnRotate(); });
    grid->addWidget(rotate, 6, 4);
    grid->setColumnStretch(2, 1);

    auto* holder = new QVBoxLayout;
    holder->addWidget(group);
    return holder;
}

void CToolMoveDlg::OnInitDialog() {
    m_speedFollows = 0;
    // The call names CMachineDialog; the jog parts are set up by the separate Init calls in this
    // method.
    CMachineDialog::OnInitDialog();
    InitJogPad();

    FillList(m_moveTo, OriginRows());
    m_moveTo->setCurrentIndex(m_state->moveToIndex);
    FillList(m_destination, CoordSystemRows(m_settings->dwCommandSet, true));
    // Outside NC mode a remembered row above 1 is not kept: 4 becomes 1. The state itself is
    // changed, so a later return to NC mode does not bring row 4 back.
    if (!IsNcMode(m_settings->dwCommandSet) && m_state->destinationIndex > 1) {
        m_state->destinationIndex = 1;
    }
    m_destination->setCurrentIndex(m_state->destinationIndex);
    InitPanelSystem();

    InitStepMode();
    // Has to follow the filling of the lists, because it reads the selected row of m_moveTo.
    EnableControls(true);
    FindControl<QRadioButton>(this, m_state->relative ? kRelativeId : kAbsoluteId)
        ->setChecked(true);
    // setChecked does not emit clicked, so OnRelative has not run and the button must be matched
    // to the mode here.
    Enable(this, kGetCurrentId, m_state->relative == 0);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_boxes[axis]->setText(QStringLiteral("0"));
    }
    InitSpindle();

    if (!HasRotaryAxis()) {
        // EnableControls keeps the Rotate button and the angle box off later on, but it never
        // touches the two labels; they are greyed only here.
        for (int id : {kRotateId, kBoxIds[3], kAxisLabelIds[3], kDegreesId}) {
            Enable(this, id, false);
        }
    }
    for (std::size_t axis = 0; axis < kUnitIds.size(); ++axis) {
        FindControl<QLabel>(this, kUnitIds[axis])
            ->setText(LoadString(m_inch ? jog_ids::kInch : jog_ids::kMm));
    }

    m_coverOpenSeen = MainCoverOpen() ? 1 : 0;
    if (m_coverOpenSeen) {
        EnableControls(false);
    }
    m_controlsEnabled = 1;
    m_jogMoved = 0;
    m_movingSeen = m_status->moving;
}

// The angle as the framework exchanges a plain number, checked between -360 and 360 degrees.
bool CToolMoveDlg::ExchangeAngle(bool save) {
    QLineEdit* box = m_boxes[3];
    if (!save) {
        // Fifteen significant digits show 0.1 as 0.1, where seventeen would show
        // 0.10000000000000001.
        box->setText(QString::number(m_values[3], 'g', 15));
        return true;
    }
    double angle = 0.0;
    unsigned refusal = 0;
    QString text;
    if (!ParseDecimal(box->text(), angle)) {
        refusal = kEnterNumberId;
        text = LoadString(refusal);
    } else if (angle < -kAngleLimit || angle > kAngleLimit) {
        // The limits themselves are accepted: 360 passes, 360.5 is refused.
        refusal = kNumberRangeId;
        text = LoadString(refusal).arg(QString::number(-kAngleLimit), QString::number(kAngleLimit));
    }
    if (refusal) {
        AskText(text, platform::kMbOk);
        // The refused text stays in the box, selected so that typing replaces it, and m_values[3]
        // keeps its earlier number.
        box->setFocus();
        box->selectAll();
        return false;
    }
    m_values[3] = angle;
    return true;
}

// Carries X, Y, Z and then the angle between the boxes and m_values, stopping at the first
// refusal. Each length may be as large as the whole work area in either direction, enough for a
// relative move from one end to the other: an area from -100 to 200 allows -300 to 300. If the
// area is not valid, both limits passed are 0.
bool CToolMoveDlg::Exchange(bool save) {
    const bool validArea = m_profile->area.valid != 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double width =
            validArea ? m_profile->area.max[axis] - m_profile->area.min[axis] : 0.0;
        if (!DdxLength(save, kBoxIds[axis], m_values[axis]) ||
            !DdvLength(save, m_values[axis], -width, width)) {
            return false;
        }
    }
    return ExchangeAngle(save);
}

bool CToolMoveDlg::FocusLossValidates() const {
    return m_closing == 0;
}

// Turns the selected row into its code through the same row table that filled the list. Both calls
// need the same arguments, or rows and codes would no longer match.
int CToolMoveDlg::DestinationCode() const {
    return SelectedValue(m_destination, CoordSystemRows(m_settings->dwCommandSet, true));
}

bool CToolMoveDlg::HasRotaryAxis() const {
    return m_settings->nRotAxis > 0;
}

void CToolMoveDlg::EnableControls(bool on) {
    m_controlsEnabled = on ? 1 : 0;
    // The A origin needs a rotary axis, so without one Move stays off while that row is selected.
    // OnMoveToChange repeats the test when the row changes.
    Enable(this, kMoveToOriginId,
           on && (HasRotaryAxis() || m_moveTo->currentIndex() != kAOriginRow));
    Enable(this, kMoveToViewId, on);
    Enable(this, kMoveToCoordinatesId, on);
    Enable(this, kRotateId, on && HasRotaryAxis());
    SetSpindleControlsEnabled(on && m_settings->bCtrlSpindleRev);
    Enable(this, kGetCurrentId, on && m_state->relative == 0);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_boxes[axis]->setEnabled(on);
    }
    Enable(this, kReturnToOriginId, on);
    m_boxes[3]->setEnabled(on && HasRotaryAxis());
    if (MainCoverOpen()) {
        // An open cover overrides the argument: the jog pad and Close stay usable and Stop is off,
        // so the dialog can still be left while the other controls are disabled.
        m_pad.SetActive(1);
        Enable(this, kStopId, false);
        m_close->setEnabled(true);
    } else {
        m_pad.SetActive(on ? 1 : 0);
        // Stop mirrors the rest: it is available exactly while the other controls are off.
        Enable(this, kStopId, !on);
        m_close->setEnabled(on);
    }
}

void CToolMoveDlg::OnMoveToChange() {
    Enable(this, kMoveToOriginId,
           m_controlsEnabled == 1 && (HasRotaryAxis() || m_moveTo->currentIndex() != kAOriginRow));
    m_state->moveToIndex = m_moveTo->currentIndex();
}

void CToolMoveDlg::OnStop() {
    StopJogging();
    m_machine->StopMovement();
    // Read after the stop command, so that m_status does not keep values from before it.
    m_machine->QueryStatus(m_status, m_settings->eCoordSys);
    EnableControls(true);
}

// True means the move must not go ahead. The user has already been told, so callers simply return.
bool CToolMoveDlg::MagazineOpen() {
    if (m_machine->IsMagazineOpen()) {
        Ask(kCloseMagazineId, platform::kMbOk);
        return true;
    }
    return false;
}

void CToolMoveDlg::OnMoveToOrigin() {
    if (MagazineOpen()) {
        return;
    }
    EnableControls(false);
    m_machine->MoveToPosition(DestinationCode(), SelectedValue(m_moveTo, OriginRows()));
    EnableControls(true);
}

// The target is fixed by constants; neither list nor the relative choice affects it.
void CToolMoveDlg::OnMoveToView() {
    SetSpindleButtonText(false);
    EnableControls(false);
    m_machine->MoveToPosition(kViewPosition, kXyzFlags);
    EnableControls(true);
}

void CToolMoveDlg::OnRelative(int relative) {
    // The current position is a set of coordinates, not a distance, so it cannot be fetched while
    // the boxes hold relative amounts.
    Enable(this, kGetCurrentId, relative == 0);
    m_state->relative = relative;
}

void CToolMoveDlg::MoveTo(double x, double y, double z, double a, double b, double c, int code) {
    EnableControls(false);
    // Sent before each move, so that the move does not depend on a speed chosen for jogging.
    m_machine->SetMoveSpeed(kMoveSpeed);
    m_machine->MoveAbsolute(x, y, z, a, b, c, code);
    EnableControls(true);
}

void CToolMoveDlg::OnMoveToCoordinates() {
    // The magazine is checked first, so a wrong number is not reported until it is closed.
    // Validate must succeed before m_values is read.
    if (MagazineOpen() || !Validate()) {
        return;
    }
    double x = m_values[0];
    double y = m_values[1];
    double z = m_values[2];
    int code = DestinationCode();
    // A relative move becomes an absolute one: at machine X 50, a typed 10 gives 60. The sum is a
    // machine position, so the code must change with it; under the selected system's code the same
    // number would mean another place.
    if (m_state->relative) {
        MachineStatus here;
        m_machine->QueryMachineStatus(&here);
        x += here.x;
        y += here.y;
        z += here.z;
        code = kMachineCoordinates;
    }
    // Queried in the target's own system, so that the A angle passed on is the present one and the
    // rotary axis keeps its position.
    m_machine->QueryStatus(m_status, code);
    MoveTo(x, y, z, m_status->a, 0.0, 0.0, code);
}

// The counterpart of OnMoveToCoordinates: A changes while X, Y and Z are sent as they were read. A
// relative turn adds to the machine angle without wrapping, so 350 plus 20 sends 370; the
// 360-degree limit applies to the typed number only.
void CToolMoveDlg::OnRotate() {
    if (MagazineOpen() || !Validate()) {
        return;
    }
    double a = m_values[3];
    double b = 0.0;
    double c = 0.0;
    int code = DestinationCode();
    if (m_state->relative) {
        MachineStatus here;
        m_machine->QueryMachineStatus(&here);
        a += here.a;
        b = here.b;
        c = here.c;
        code = kMachineCoordinates;
    }
    // The unit scale is switched to the target system just for this query and then put back to the
    // one in the settings, so the three calls must stay together in this order.
    m_machine->SetUnitScale(code);
    m_machine->QueryStatus(m_status, code);
    m_machine->SetUnitScale(m_settings->eCoordSys);
    double x = m_status->x;
    double y = m_status->y;
    double z = m_status->z;
    // In the common-offset system the offset is taken off the position read: 100 with an offset of
    // 30 is sent as 70. Only X, Y and Z are corrected; abc is filled by the call but not used.
    if (!m_state->relative && code == kCommonOffset) {
        Triple xyz{};
        Triple abc{};
        m_machine->GetCommonOffset(xyz, abc);
        x -= xyz[0];
        y -= xyz[1];
        z -= xyz[2];
    }
    MoveTo(x, y, z, a, b, c, code);
}

void CToolMoveDlg::OnGetCurrent() {
    const int code = DestinationCode();
    m_machine->SetUnitScale(code);
    MachineStatus here;
    m_machine->QueryStatus(&here, code);
    m_machine->SetUnitScale(m_settings->eCoordSys);
    // Shown as lengths, so that moving to them unchanged goes to exactly this position.
    double xyz[3] = {here.x, here.y, here.z};
    // Works on a local copy, so m_values stays unchanged until the boxes are next validated.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        DdxLength(false, kBoxIds[axis], xyz[axis]);
    }
    // The angle is not converted; m_inch only selects the number format.
    m_boxes[3]->setText(FormatNumber(m_inch ? formats::kInches : formats::kMillimetres, here.a));
}

void CToolMoveDlg::OnMainCoverChange(bool open) {
    EnableControls(!open);
}

QWidget* CToolMoveDlg::SpindleChangeBlocked() const {
    return FindControl<QWidget>(this, kStopId);
}

// From the first press of Close on, a focus loss no longer validates.
void CToolMoveDlg::accept() {
    m_closing = 1;
    // Closing is refused while a command has the controls switched off, unless the main cover is
    // open, the same exception that EnableControls makes for the Close button.
    if (m_controlsEnabled == 1 || MainCoverOpen()) {
        CJogDialog::accept();
    }
}

void CToolMoveDlg::reject() {
    m_closing = 1;
    // Escape and the close box arrive here without passing the Close button, so its disabled state
    // would not hold them back; the condition has to be repeated.
    if (m_controlsEnabled == 1 || MainCoverOpen()) {
        CJogDialog::reject();
    }
}

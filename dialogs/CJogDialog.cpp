/*
 * Builds the common window of the jogging dialogs and links jog pad, spindle and panel system to
 * the machine. LayOut must run before the Init methods and the timer, because it creates the
 * controls they use unchecked. User actions go to the machine, the settings or the dialog state,
 * while OnTimer brings changes of the status record back into the controls. Two flags keep these
 * directions apart: m_speedFollows stops a speed that was read from being sent again, and
 * m_validating stops a check from starting itself anew.
 */
#include "dialogs/CJogDialog.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "app/JogDialogState.h"
#include "controls/CJogButton.h"
#include "controls/DialogBackground.h"
#include "controls/RunningSpeed.h"
#include "dialogs/CoordSystemRows.h"
#include "dialogs/JogDialogTexts.h"
#include "dialogs/SpeedSpinBox.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using platform::RegisterControl;

namespace {

constexpr unsigned kCaptionId = 506;
constexpr std::array<unsigned, 5> kStepTexts{jog_ids::kOneStep, jog_ids::kTenSteps,
                                             jog_ids::kHundredSteps, jog_ids::kLowSpeed,
                                             jog_ids::kHighSpeed};

}  // namespace

CJogDialog::CJogDialog(int templateId, const MachineRecords& records, PanelSystemSelector panel,
                       JogDialogState* state, QWidget* parent)
    : CMachineDialog(templateId, records, parent), m_state(state), m_panel(std::move(panel)) {
    // The jog pictures are drawn over the dialog colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kDialogBackground);
    setPalette(colours);
    setAutoFillBackground(true);
}

CJogDialog::~CJogDialog() = default;

void CJogDialog::LayOut(QLayout* ownPart, int rpmLabelId) {
    auto* left = new QVBoxLayout;
    left->addLayout(BuildJogPad());
    left->addLayout(BuildStepChoice());
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(ownPart, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(BuildSpindle(rpmLabelId));
    bottom->addSpacing(16);
    bottom->addLayout(BuildPanelSystem(), 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(columns);
    page->addLayout(bottom);
    page->addLayout(BuildCloseRow());
    // Keeps the window at the size the layout asks for, so the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* CJogDialog::MakeButton(unsigned textId, int id) {
    auto* button = RegisterControl(new QPushButton(LoadString(textId)), id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

QLayout* CJogDialog::BuildJogPad() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // Edge to edge: the pictures of one group touch.
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    auto* z = new QVBoxLayout;
    z->setSpacing(0);
    auto* rotary = new QHBoxLayout;
    rotary->setSpacing(0);
    for (std::size_t i = 0; i < kJogIds.size(); ++i) {
        m_buttons[i] = RegisterControl(new CJogButton, kJogIds[i]);
        // The position in kJogIds decides the place: 0 to 8 fill the 3 by 3 grid row by row, 9 and
        // 10 go into the z column, the rest into the rotary row. Index 5 (id 1271), for example,
        // lands in row 1, column 2. Reordering kJogIds therefore moves buttons.
        if (i < 9) {
            grid->addWidget(m_buttons[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
        } else if (i < 11) {
            z->addWidget(m_buttons[i]);
        } else {
            rotary->addWidget(m_buttons[i], 0, Qt::AlignTop);
        }
    }
    // The pad takes the array only now, when each slot holds its button.
    m_pad.Create(m_buttons);
    z->addStretch();
    row->addLayout(grid);
    row->addLayout(z);
    row->addLayout(rotary);
    row->addStretch();
    return row;
}

QLayout* CJogDialog::BuildStepChoice() {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    for (std::size_t mode = 0; mode < kStepIds.size(); ++mode) {
        auto* radio =
            RegisterControl(new QRadioButton(LoadString(kStepTexts[mode])), kStepIds[mode]);
        // The clicked signal comes from the user, not from setChecked, which is why InitStepMode
        // calls OnStepMode itself.
        connect(radio, &QRadioButton::clicked, this,
                [this, mode] { OnStepMode(static_cast<int>(mode)); });
        column->addWidget(radio);
    }
    return column;
}

QLayout* CJogDialog::BuildSpindle(int rpmLabelId) {
    auto* grid = new QGridLayout;
    grid->addWidget(
        RegisterControl(new QLabel(LoadString(jog_ids::kSpindleSpeed)), kSpindleSpeedLabelId), 0, 0,
        1, 3);
    auto* spin = RegisterControl(new SpeedSpinBox, kSpinId);
    // The hold is asked later, while the user types, so it looks up the profile and settings at
    // that time and gives no value as long as either is missing.
    spin->SetHold([this](int typed) -> std::optional<int> {
        if (!m_profile || !m_settings) {
            return std::nullopt;
        }
        return RunningSpeed(typed, m_profile->Spindle(m_settings->nSpindle));
    });
    m_spin = spin;
    // The spin box's inner edit gets an id of its own, so that the text field can be found apart
    // from the spin box.
    RegisterControl(m_spin->findChild<QLineEdit*>(), kSpeedBoxId);
    m_spin->setAlignment(Qt::AlignRight);
    m_spin->setMinimumWidth(m_spin->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 40);
    // Unlike a click, valueChanged also fires when the program sets the value; OnSpeedChange
    // relies on m_speedFollows to tell the two apart.
    connect(m_spin, &QSpinBox::valueChanged, this, [this] { OnSpeedChange(); });
    grid->addWidget(m_spin, 1, 0);
    grid->addWidget(RegisterControl(new QLabel(LoadString(jog_ids::kRpm)), rpmLabelId), 1, 1);
    m_spindleButton =
        RegisterControl(new QPushButton(LoadString(jog_ids::kStopSpindle)), kSpindleButtonId);
    m_spindleButton->setAutoDefault(false);
    connect(m_spindleButton, &QPushButton::clicked, this, [this] { OnSpindleButton(); });
    grid->addWidget(m_spindleButton, 1, 2);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* CJogDialog::BuildPanelSystem() {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(LoadString(jog_ids::kCoordinateSystem)));
    m_panelSystem = RegisterControl(new QComboBox, kPanelSystemId);
    // The activated signal reports only choices of the user, so filling the list and setting its
    // row in InitPanelSystem does not write the settings back.
    connect(m_panelSystem, &QComboBox::activated, this, [this] { OnPanelSystemChange(); });
    row->addWidget(m_panelSystem);
    row->addStretch();
    return row;
}

QLayout* CJogDialog::BuildCloseRow() {
    auto* row = new QHBoxLayout;
    auto* hidden =
        RegisterControl(new QPushButton(LoadString(jog_ids::kReturnToOrigin)), kReturnToOriginId);
    hidden->setAutoDefault(false);
    hidden->hide();
    row->addWidget(hidden);
    row->addStretch();
    m_close = MakeButton(jog_ids::kClose, platform::kIdOk);
    connect(m_close, &QPushButton::clicked, this, [this] { accept(); });
    row->addWidget(m_close);
    return row;
}

void CJogDialog::InitJogPad() {
    m_pad.EnableRotaryButtons(m_settings->nRotAxis > 0 ? 1 : 0);
    // The pad gets the address of m_jogMoved, so this object must outlive its use there.
    // JogProtocol reads the flag and sets it back to 0.
    m_pad.Attach(Records(), &m_jogMoved);
}

void CJogDialog::InitPanelSystem() {
    // OnPanelSystemChange builds its rows with the same arguments to turn the chosen row back into
    // a value. Both calls must stay alike, or a row would stand for another system.
    const std::vector<ListRow> rows = CoordSystemRows(m_settings->dwCommandSet, true);
    FillList(m_panelSystem, rows);
    m_panelSystem->setCurrentIndex(RowOf(rows, m_settings->eCoordSys));
}

void CJogDialog::InitStepMode() {
    const bool nc = IsNcMode(m_settings->dwCommandSet);
    // One step is offered only in NC mode; otherwise a remembered one-step choice becomes ten
    // steps, and its radio is disabled below.
    if (!nc && m_state->stepMode == CJogButton::kOneStep) {
        m_state->stepMode = CJogButton::kTenSteps;
    }
    // The remembered mode is used as an index into kStepIds, so it is forced into 0 to 4: a stored
    // 7 becomes 4, a stored -3 becomes 0.
    const int mode = std::clamp(m_state->stepMode, 0, static_cast<int>(kStepIds.size()) - 1);
    FindControl<QRadioButton>(this, kStepIds[static_cast<std::size_t>(mode)])->setChecked(true);
    OnStepMode(mode);
    FindControl<QWidget>(this, kStepIds[0])->setEnabled(nc);
}

// Takes the speed from the status record while the spindle turns, otherwise from the machine's set
// value. m_speedFollows starts at 0 and is raised only at the end, so on opening, setRange and
// setValue send nothing through OnSpeedChange.
void CJogDialog::InitSpindle() {
    const bool turning = m_status->spindleSpeed > 0;
    int speed = 0;
    if (turning) {
        speed = ShownSpindleSpeed();
    } else {
        m_machine->GetSpindleSpeed(speed);
    }
    SetSpindleButtonText(turning);
    const SpindleProfile& spindle = m_profile->Spindle(m_settings->nSpindle);
    // The range comes before the value, because QSpinBox clamps a value to the range in force when
    // it is set.
    m_spin->setRange(spindle.nMinRev, spindle.nMaxRev);
    m_spin->setValue(speed);
    if (!MainCoverOpen()) {
        // Sends the box's value rather than the speed read, since the box may have clamped it to
        // the spindle's limits.
        m_machine->SetSpindleSpeed(m_spin->value());
    }
    m_speedFollows = 1;
}

void CJogDialog::OnStepMode(int mode) {
    m_pad.SetStepMode(mode);
    m_state->stepMode = mode;
}

void CJogDialog::OnPanelSystemChange() {
    const std::vector<ListRow> rows = CoordSystemRows(m_settings->dwCommandSet, true);
    m_settings->eCoordSys = SelectedValue(m_panelSystem, rows);
    if (m_panel) {
        m_panel(m_panelSystem->currentIndex());
    }
}

void CJogDialog::OnSpindleButton() {
    EnableControls(false);
    SpindleChangeBlocked()->setEnabled(false);
    // The state is sampled once, before any command. The caption at the end is flipped from this
    // sample and does not wait for the status record to report the change.
    const bool turning = m_status->spindleSpeed > 0;
    if (turning) {
        m_machine->SetSpindle(0);
    } else {
        // The speed goes out before the start, so the spindle is started with the value shown in
        // the box.
        m_machine->SetSpindleSpeed(m_spin->value());
        m_machine->SetSpindle(1);
    }
    EnableControls(true);
    SetSpindleButtonText(!turning);
}

void CJogDialog::OnSpeedChange() {
    if (m_speedFollows == 1) {
        m_machine->SetSpindleSpeed(m_spin->value());
    }
}

void CJogDialog::SetSpindleControlsEnabled(bool on) {
    m_spindleButton->setEnabled(on);
    m_spin->setEnabled(on);
}

void CJogDialog::SetSpindleButtonText(bool turning) {
    m_spindleButton->setText(LoadString(turning ? jog_ids::kStopSpindle : jog_ids::kStartSpindle));
}

bool CJogDialog::MainCoverOpen() const {
    return m_status->mainCover == kCoverOpen;
}

int CJogDialog::ShownSpindleSpeed() const {
    // An override of 0 would divide by zero; the speed is then shown as reported.
    const int percent = m_settings->nOvrSpindleRev;
    // Multiplying before the integer division keeps the precision: 12000 reported at 150 percent
    // gives 1200000 / 150 = 8000, whereas 100 / 150 alone would be 0.
    return percent > 0 ? m_status->spindleSpeed * 100 / percent : m_status->spindleSpeed;
}

void CJogDialog::OnTimer(int timerId) {
    if (m_status && m_machine) {
        // The order matters: JogProtocol may clear the moving flag, and the check further down
        // then sees the end of the move in the same tick. The base's tick comes last because it
        // may end the dialog.
        OwnTimerSteps();
        FollowSpindleSpeed();
        JogProtocol();
        const int open = MainCoverOpen() ? 1 : 0;
        // Acts only when the cover changes, not on each tick. The seen value starts at 0, so a
        // cover already open counts as a change on the first tick.
        if (open != m_coverOpenSeen) {
            m_coverOpenSeen = open;
            if (open) {
                StopJogging();
            }
            OnMainCoverChange(open != 0);
        }
        // True for the one tick in which a move has just ended, so the rotary position is rounded
        // once per move.
        if (m_movingSeen && !m_status->moving) {
            m_machine->RoundRotaryPosition();
        }
        m_movingSeen = m_status->moving;
    }
    CMachineDialog::OnTimer(timerId);
}

void CJogDialog::FollowSpindleSpeed() {
    if (m_speedFollows != 1) {
        return;
    }
    const int speed = ShownSpindleSpeed();
    if (speed == m_spin->value()) {
        return;
    }
    if (speed > 0) {
        // Lowered around setValue so that the speed just read is not sent back to the machine as a
        // new command by OnSpeedChange.
        m_speedFollows = 0;
        m_spin->setValue(speed);
        m_speedFollows = 1;
        SetSpindleButtonText(true);
    } else {
        // At 0 only the caption changes; the box keeps its number, which OnSpindleButton sends at
        // the next start.
        SetSpindleButtonText(false);
    }
}

bool CJogDialog::AnyJogStarted() const {
    return std::any_of(m_buttons.begin(), m_buttons.end(),
                       [](const CJogButton* b) { return b && b->HasStartedJog(); });
}

// The status record decides when a held button may send its next move, never whether a jog
// this dialog started is still to be stopped: the buttons keep that themselves.
void CJogDialog::JogProtocol() {
    // Once the pad has reported a move and no button has a started jog left, the move is declared
    // over here: the status record is cleared and the panel released, without waiting for the next
    // status report.
    if (m_jogMoved == 1 && !AnyJogStarted()) {
        m_status->moving = 0;
        m_machine->SetPanelBusy(0);
        m_jogMoved = 0;
    }
    if (!m_status->moving) {
        for (CJogButton* button : m_buttons) {
            button->ClearJogging();
        }
    }
}

void CJogDialog::StopJogging() {
    for (CJogButton* button : m_buttons) {
        // One sign of use is enough, because a button may have started a jog or hold the lock
        // after it is no longer pressed.
        if (button && (button->IsPressed() || button->IsJogging() || button->HasStartedJog() ||
                       button->LockHolds() > 0)) {
            // Switching a button off is what ends its press; its former state is then restored, so
            // a button that was disabled stays disabled.
            const bool active = button->IsActive();
            button->SetActive(0);
            button->SetActive(active ? 1 : 0);
        }
    }
}

int CJogDialog::Ask(unsigned stringId, unsigned type) {
    return AskText(LoadString(stringId), type);
}

int CJogDialog::AskText(const QString& text, unsigned type) {
    // Stops before the box opens, so no jog runs on while the user reads it and the mouse release
    // goes elsewhere.
    StopJogging();
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        return app->MessageBoxTextType(text, type);
    }
    return platform::MessageBoxes().Show(this, LoadString(kCaptionId), text, type);
}

// A box that loses the focus to another control of the dialog is checked at once; not when
// the focus goes to another window or a popup, nor while a refusal is being shown.
bool CJogDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && isVisible() && !m_validating && FocusLossValidates()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Validate();
        }
    }
    // The event is passed on in either case, so the box still handles its own loss of focus.
    return CMachineDialog::eventFilter(watched, event);
}

void CJogDialog::ValidateOnFocusLoss(QWidget* box) {
    box->installEventFilter(this);
}

// The boxes are parsed strictly and range-checked, so a typed "abc" or "nan" never becomes a
// target or a base point.
bool CJogDialog::Validate() {
    // Held during the whole exchange: a refusal opens a box and moves the focus, and that FocusOut
    // would otherwise call Validate again from eventFilter.
    m_validating = true;
    StopJogging();
    const bool valid = Exchange(true);
    m_validating = false;
    return valid;
}

// A press that lost the mouse to the dialog ends here: its jog stops once, and its next tick
// starts nothing.
void CJogDialog::mouseReleaseEvent(QMouseEvent* event) {
    // Asks for a started jog rather than a pressed button, so an ordinary click on the dialog's
    // surface does not touch the pad.
    if (event->button() == Qt::LeftButton && AnyJogStarted()) {
        StopJogging();
    }
    CMachineDialog::mouseReleaseEvent(event);
}

/*
 * Builds the instructions for drilling a support hole and drives the turning that goes with them.
 * Rotate reads the current position into the shared status record and starts a very long turn from
 * there; Stop, or either way of closing, halts the machine. A timer started in OnInitDialog
 * watches that same record for an error and closes the dialog as cancelled when one appears.
 */
#include "dialogs/CDrillWorkpieceDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "dialogs/AppMessage.h"
#include "dialogs/MeasureTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

// Fifty thousand turns: the move does not end by itself.
constexpr double kEndlessTurnDegrees = 18000000.0;
constexpr int kSteps = 5;
// The step each picture stands beside.
constexpr int kPictureSteps[3] = {0, 1, 3};

}  // namespace

CDrillWorkpieceDlg::CDrillWorkpieceDlg(const MachineRecords& records, QWidget* parent)
    : platform::ExchangeDialog(parent),
      m_profile(records.profile),
      m_settings(records.settings),
      m_status(records.status),
      m_machine(records.machine) {
    using namespace measure_ids;
    setWindowTitle(LoadString(kDrillCaption));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeTextLabel(0, LoadString(kDrillInstruction)));

    auto* steps = new QGridLayout;
    steps->setColumnStretch(0, 1);
    for (int step = 0; step < kSteps; ++step) {
        auto* text = new QLabel(LoadString(kDrillFirstStep + static_cast<unsigned>(step)));
        text->setTextFormat(Qt::PlainText);
        steps->addWidget(text, step, 0, Qt::AlignVCenter);
    }
    // Rows 0, 1 and 3 get a picture in the second column; the texts in rows 2 and 4 stand alone.
    for (int i = 0; i < 3; ++i) {
        steps->addWidget(platform::RegisterControl(new CImageStatic, kPictureIds[i]),
                         kPictureSteps[i], 1, Qt::AlignCenter);
    }
    layout->addLayout(steps);

    QPushButton* rotate = MakeButton(kRotateId, LoadString(kRotate));
    QPushButton* stop = MakeButton(kStopId, LoadString(kStop));
    QPushButton* close = MakeButton(platform::kIdOk, LoadString(kClose), true);
    LayOutNotice(this, nullptr, body, {rotate, stop, close});

    connect(rotate, &QPushButton::clicked, this, &CDrillWorkpieceDlg::OnRotate);
    connect(stop, &QPushButton::clicked, this, &CDrillWorkpieceDlg::OnStop);
    connect(close, &QPushButton::clicked, this, &CDrillWorkpieceDlg::accept);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

// The base class runs first, then the pictures are filled and the error watch begins. Entry i of
// kPictureIds and entry i of kBitmapIds belong together, so the two tables must be reordered as a
// pair.
void CDrillWorkpieceDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        platform::FindControl<CImageStatic>(this, kPictureIds[i])
            ->SetBitmap(kBitmapIds[i], 0, kDialogBackground);
    }
    m_timer.start(kTimerMs);
}

void CDrillWorkpieceDlg::OnRotate() {
    if (!m_machine || !m_status || !m_profile) {
        return;
    }
    // The move is made in machine coordinates: a position read in user coordinates would
    // send the tool elsewhere.
    if (m_machine->QueryMachineStatus(m_status) != 0) {
        AppMessageId(measure_ids::kPositionUnread, platform::kMbIconExclamation);
        return;
    }
    // Handing the position just read back as the target leaves x, y and z where they are, so that
    // the turn is all that is asked for.
    const double x = m_status->x;
    const double y = m_status->y;
    const double z = m_status->z;
    m_stop = 0;
    // Disabled around the call, so that a click handled while it runs cannot start a second move.
    auto* rotate = platform::FindControl<QPushButton>(this, kRotateId);
    rotate->setEnabled(false);
    m_machine->SetMoveSpeed(m_profile->speed.max[2]);
    m_machine->MoveAbsolute(x, y, z, kEndlessTurnDegrees, 0.0, 0.0, kMachineCoordinates);
    rotate->setEnabled(true);
}

void CDrillWorkpieceDlg::OnStop() {
    if (m_machine) {
        m_machine->StopMovement();
    }
    m_stop = 1;
}

void CDrillWorkpieceDlg::accept() {
    OnStop();
    EndDialog(platform::kIdOk);
}

void CDrillWorkpieceDlg::reject() {
    OnStop();
    EndDialog(platform::kIdCancel);
}

// Each tick reads the status record as it stands and sends no query itself. On an error the timer
// stops first, so no further tick can end the dialog again, and reject stops the machine.
void CDrillWorkpieceDlg::OnTimer(int timerId) {
    if (!m_status || m_status->stateFlags[kErrorFlag] == 0) {
        return;
    }
    if (timerId == kTimerId) {
        m_timer.stop();
    }
    reject();
}

/*
 * Runs one ATC height detection and tells the operator how it ended. The detection is a single
 * call, and Quit can be pressed only while that call is in progress; it stops the movement and
 * leaves m_quitPressed behind, which the code after the call reads to choose the message.
 * Independently, a 500 ms timer asks the machine for its status, to grey Quit at low Z and to end
 * the dialog when a query fails.
 */
#include "dialogs/CAtcHeightDlg.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/AppMessage.h"
#include "dialogs/MeasureTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

// Below this Z the tool is down at the magazine and must not be stopped by Quit.
constexpr double kQuitFloorMm = -80.0;

}  // namespace

CAtcHeightDlg::CAtcHeightDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    using namespace measure_ids;
    setWindowTitle(LoadString(kAtcCaption));
    auto* text = MakeTextLabel(0, LoadString(kAtcInstruction));
    QPushButton* start = MakeButton(kStartId, LoadString(kStartDetection));
    QPushButton* quit = MakeButton(kQuitId, LoadString(kQuit));
    QPushButton* close = MakeButton(platform::kIdCancel, LoadString(kClose));
    // The template's default button, hidden: Enter presses nothing.
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(kOk), true);
    ok->hide();

    LayOutNotice(this, nullptr, text, {start, quit, close, ok});

    connect(start, &QPushButton::clicked, this, &CAtcHeightDlg::OnStartDetection);
    connect(quit, &QPushButton::clicked, this, &CAtcHeightDlg::OnQuit);
    connect(close, &QPushButton::clicked, this, &CAtcHeightDlg::reject);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CAtcHeightDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    ShowDetecting(false);
    m_timer.start(kTimerMs);
    m_canClose = 1;
}

// Greying Close does more than change its look: reject() tests that button, so Escape and the
// close box are shut off with it.
void CAtcHeightDlg::ShowDetecting(bool detecting) {
    platform::FindControl<QPushButton>(this, kStartId)->setEnabled(!detecting);
    platform::FindControl<QPushButton>(this, kQuitId)->setEnabled(detecting);
    platform::FindControl<QPushButton>(this, platform::kIdCancel)->setEnabled(!detecting);
}

void CAtcHeightDlg::OnStartDetection() {
    if (m_canClose != 1 || !m_machine) {
        return;
    }
    ShowDetecting(true);
    // Cleared before the call, since OnQuit sets it during the call and it outranks the result
    // when the message is chosen.
    m_quitPressed = 0;
    const int r = m_machine->DetectAtcHeight();
    ShowDetecting(false);
    using namespace measure_ids;
    // A detection that failed is reported too, unless the operator stopped it.
    const unsigned message = m_quitPressed ? kMeasurementStopped
                             : r == 0      ? kMeasurementFinished
                                           : kAtcHeightFailed;
    // The detection is over and Close is enabled again, so this flag alone keeps reject() from
    // ending the dialog beneath the message.
    m_canClose = 0;
    AppMessageId(message,
                 message == kAtcHeightFailed ? platform::kMbIconExclamation : platform::kMbOk);
    m_canClose = 1;
    EndDialog(platform::kIdCancel);
}

void CAtcHeightDlg::OnQuit() {
    if (m_machine) {
        m_machine->StopMovement();
    }
    ShowDetecting(false);
    m_quitPressed = 1;
}

void CAtcHeightDlg::OnTimer(int timerId) {
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    MachineStatus fresh;
    if (m_machine->QueryStatus(&fresh, kMachineCoordinates) != kDone) {
        // Stopped first, so that no further tick queries a machine that has just failed to answer.
        m_timer.stop();
        EndDialog(platform::kIdCancel);
        return;
    }
    // Strictly below: at -80.0 Quit stays as it is, at -80.5 it is greyed.
    if (fresh.z < kQuitFloorMm) {
        platform::FindControl<QPushButton>(this, kQuitId)->setEnabled(false);
    }
}

// Escape and the close box act as Close does, so nothing while Close is greyed.
void CAtcHeightDlg::reject() {
    if (m_canClose == 1 &&
        platform::FindControl<QPushButton>(this, platform::kIdCancel)->isEnabled()) {
        EndDialog(platform::kIdCancel);
    }
}

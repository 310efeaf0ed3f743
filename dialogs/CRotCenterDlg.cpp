/*
 * Runs a three-press wizard in which each press of Continue makes OnContinue hand the current
 * m_step to RunStep, show the instruction it returns and move on. RunStep does the machine calls
 * and passes back their result code, 0 meaning success. Meanwhile a timer polls the machine's
 * error flag. Quit and the timer can act while a step is still running, so they leave their mark
 * in m_stopped and m_endedByError, which OnContinue checks once the step returns.
 */
#include "dialogs/CRotCenterDlg.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/AppMessage.h"
#include "dialogs/MeasureTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

// The one result code that OnContinue reports as a loose sensor; other nonzero codes are reported
// as sensor not found.
constexpr int kSensorLost = 6;
// The detection steps of the machine: Z-origin sensing, then four Y-origin sensings.
constexpr int kZOriginStep = 8;
// Kept apart from the last three because the operator has to turn the spindle between this sensing
// and those.
constexpr int kFirstYStep = 16;
constexpr int kLastYSteps[3] = {32, 64, 128};
constexpr int kPinStocker = 1;

}  // namespace

CRotCenterDlg::CRotCenterDlg(const MachineRecords& records, QWidget* parent)
    : platform::ExchangeDialog(parent),
      m_settings(records.settings),
      m_status(records.status),
      m_machine(records.machine) {
    setWindowTitle(LoadString(measure_ids::kRotCenterTitle));
    QPushButton* next = MakeButton(platform::kIdOk, QString(), true);
    QPushButton* quit = MakeButton(platform::kIdCancel, QString());
    QLabel* text = MakeTextLabel(kTextId, QString());
    // Wide enough for the four lines of the first text to stay unbroken.
    text->setMinimumWidth(440);
    LayOutNotice(this, nullptr, text, {next, quit});
    connect(next, &QPushButton::clicked, this, &CRotCenterDlg::OnContinue);
    connect(quit, &QPushButton::clicked, this, &CRotCenterDlg::OnQuit);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

bool CRotCenterDlg::HasAtc() const {
    return m_settings && m_settings->nATC > 0;
}

void CRotCenterDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    using namespace measure_ids;
    platform::FindControl<QLabel>(this, kTextId)
        ->setText(LoadString(HasAtc() ? kRotCenterCheckAtc : kRotCenterCheckSpindle));
    platform::FindControl<QPushButton>(this, platform::kIdOk)->setText(LoadString(kContinue));
    platform::FindControl<QPushButton>(this, platform::kIdCancel)
        ->setText(LoadString(kRotCenterQuit));
    m_step = 0;
    m_endedByError = false;
    m_timer.start(kTimerMs);
}

// Greying the button is the whole lock, since reject() tests the same enabled state. The error
// timer is not held back by it.
void CRotCenterDlg::WithQuitDisabled(const std::function<void()>& change) {
    auto* quit = platform::FindControl<QPushButton>(this, platform::kIdCancel);
    quit->setEnabled(false);
    change();
    quit->setEnabled(true);
}

int CRotCenterDlg::RunStep(QString& text, bool& done) {
    using namespace measure_ids;
    done = false;
    int r = 0;
    switch (m_step) {
        case 0:
            if (HasAtc()) {
                // The Y-origin detection pin comes from stocker 1.
                WithQuitDisabled([this] { m_machine->SelectTool(kPinStocker); });
            }
            r = m_machine->DetectRotationCenter(0, kZOriginStep);
            text = LoadString(kMoveCableToY);
            break;
        case 1:
            r = m_machine->DetectRotationCenter(0, kFirstYStep);
            text = LoadString(kTurnSpindleHalf);
            break;
        case 2:
            // Ends at the first failure or on Quit. If 32 succeeds and 64 returns 6, then 128 is
            // not run and 6 goes back to OnContinue.
            for (int step : kLastYSteps) {
                if (r != 0 || m_stopped) {
                    break;
                }
                r = m_machine->DetectRotationCenter(0, step);
            }
            // Tests neither r nor m_endedByError, so the pin goes back after a failed sensing or a
            // machine error too; after Quit no further tool change is started.
            if (!m_stopped && HasAtc()) {
                WithQuitDisabled([this] { m_machine->ReturnCurrentTool(); });
            }
            text.clear();
            done = true;
            break;
        default:
            done = true;
            break;
    }
    return r;
}

void CRotCenterDlg::OnContinue() {
    if (!m_machine) {
        return;
    }
    // Cleared at each press, so the flag tells only of a Quit or failure during this step.
    m_stopped = 0;
    auto* next = platform::FindControl<QPushButton>(this, platform::kIdOk);
    next->setEnabled(false);
    QString text = platform::FindControl<QLabel>(this, kTextId)->text();
    bool done = false;
    const int r = RunStep(text, done);
    platform::FindControl<QLabel>(this, kTextId)->setText(text);
    ++m_step;
    next->setEnabled(true);
    if (r != 0) {
        using namespace measure_ids;
        AppMessageId(r == kSensorLost ? kSensorLoose : kSensorNotFound, platform::kMbOk);
        m_stopped = 1;
    }
    // Tested before done, because the last step sets done even when a sensing failed: r = 6 there
    // still ends with Cancel.
    if (m_stopped || m_endedByError) {
        EndDialog(platform::kIdCancel);
    } else if (done) {
        EndDialog(platform::kIdOk);
    }
}

void CRotCenterDlg::OnQuit() {
    // Set before the movement is stopped, so that the loop in RunStep sees it when the interrupted
    // call returns.
    m_stopped = 1;
    if (m_machine) {
        m_machine->StopMovement();
    }
    EndDialog(platform::kIdCancel);
}

void CRotCenterDlg::reject() {
    if (platform::FindControl<QPushButton>(this, platform::kIdCancel)->isEnabled()) {
        OnQuit();
    }
}

void CRotCenterDlg::OnTimer(int timerId) {
    if (!m_status || m_status->stateFlags[kErrorFlag] == 0) {
        return;
    }
    if (timerId == kTimerId) {
        m_timer.stop();
    }
    // Marks the end for a step still running, whose OnContinue will then also choose Cancel.
    m_endedByError = true;
    EndDialog(platform::kIdCancel);
}

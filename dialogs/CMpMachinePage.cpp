/*
 * Shows and edits the machine's general settings, converting the sensor thickness between stored
 * millimetres and the display unit. OnInitPage reloads the parameters, fills the controls and
 * starts the timer; OnKillActive checks the thickness; OnOK writes the settings back and sends the
 * acceleration. The thickness on display is the stored height plus a fixed base, and it is written
 * back only after the operator has typed in it. While the timer runs, OnTimer watches the shared
 * status flags and cancels the sheet on an error.
 */
#include "dialogs/CMpMachinePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/CCorvaneApp.h"
#include "dialogs/CMpSheet.h"
#include "dialogs/SetupTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

constexpr double kMmToInch = 0.03937007874015748;
constexpr double kInchToMm = 25.4;
// The sensor's own height, added to the stored Z0-sensor height.
constexpr double kSensorBase = 15.0;
// Limits of the displayed thickness, base included, so the stored height can run from -15 to 35
// mm.
constexpr double kMaxThicknessMm = 50.0;
constexpr double kMaxThicknessInch = 1.968503937007874;
constexpr int kParamsReadFactory = 1;

// The accelerations of the list's entries, in list order.
constexpr double kAccelerations[] = {0.2, 0.1, 0.05};

// Compares exactly, which works for values as OnOK stores them because both use the same literals.
// Anything other than 0.2 or 0.1 selects the third entry.
int AccelIndex(double accel) {
    if (accel == kAccelerations[0]) {
        return 0;
    }
    return accel == kAccelerations[1] ? 1 : 2;
}

QLabel* Label(unsigned textId) {
    return new QLabel(LoadString(textId));
}

}  // namespace

CMpMachinePage::CMpMachinePage(MachineParam* settings, CCGBase* machine, MachineStatus* status)
    : CMpPage(kTemplateId, LoadString(setup_ids::kMachinePage)),
      m_settings(settings),
      m_machine(machine),
      m_status(status) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(platform::RegisterControl(new QCheckBox(LoadString(setup_ids::kCtrlSpindle)),
                                              kCtrlSpindleId),
                    0, 0, 1, 4);
    grid->addWidget(platform::RegisterControl(new QCheckBox(LoadString(setup_ids::kPauseOnClip)),
                                              kPauseOnClipId),
                    1, 0, 1, 4);
    grid->addWidget(Label(setup_ids::kAcceleration), 2, 0);
    grid->addWidget(platform::RegisterControl(new QComboBox, kAccelId), 2, 1);
    grid->addWidget(Label(setup_ids::kGravity), 2, 2);
    grid->addWidget(Label(setup_ids::kThickness), 3, 0);
    auto* thickness = platform::RegisterControl(new QLineEdit, kThicknessId);
    // textEdited fires for typing but not for setText, so neither filling the page nor the
    // reformatting in ExchangeNumber counts as typed.
    connect(thickness, &QLineEdit::textEdited, this, [this] { m_thicknessTyped = true; });
    grid->addWidget(thickness, 3, 1);
    grid->addWidget(
        platform::RegisterControl(new QLabel(LoadString(setup_ids::kMillimetre)), kThicknessUnitId),
        3, 2);
    grid->addWidget(Label(setup_ids::kSpindleTime), 4, 0);
    auto* hours = platform::RegisterControl(new QLineEdit, kHoursId);
    auto* minutes = platform::RegisterControl(new QLineEdit, kMinutesId);
    for (QLineEdit* edit : {hours, minutes}) {
        edit->setReadOnly(true);
    }
    grid->addWidget(hours, 4, 1);
    grid->addWidget(Label(setup_ids::kHours), 4, 2);
    grid->addWidget(minutes, 5, 1);
    grid->addWidget(Label(setup_ids::kMinutes), 5, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);
    connect(&m_timer, &QTimer::timeout, this, &CMpMachinePage::OnTimer);
}

void CMpMachinePage::OnInitPage() {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        m_inch = app->bInch;
    }
    // Comes before the settings are read below; the other way round, the controls would show the
    // values from before the reload.
    m_machine->ReloadParameters(kParamsReadFactory);
    auto* accel = platform::FindControl<QComboBox>(this, kAccelId);
    accel->clear();
    for (unsigned i = 0; i < std::size(kAccelerations); ++i) {
        accel->addItem(LoadString(setup_ids::kAccelFirst + i));
    }
    accel->setCurrentIndex(AccelIndex(m_settings->dAccel));
    platform::FindControl<QCheckBox>(this, kCtrlSpindleId)->setChecked(m_settings->bCtrlSpindleRev);
    platform::FindControl<QCheckBox>(this, kPauseOnClipId)->setChecked(m_settings->bPauseOnClip);
    // A stored height of 5 mm is shown as 20.0000 mm, or as 0.78740 in inches.
    m_thickness = m_settings->dZ0SensorHeight + kSensorBase;
    m_thicknessTyped = false;
    auto* thickness = platform::FindControl<QLineEdit>(this, kThicknessId);
    auto* unit = platform::FindControl<QLabel>(this, kThicknessUnitId);
    if (m_inch) {
        m_thickness *= kMmToInch;
        thickness->setText(QString::number(m_thickness, 'f', 5));
        unit->setText(LoadString(setup_ids::kInch));
    } else {
        thickness->setText(QString::number(m_thickness, 'f', 4));
        unit->setText(LoadString(setup_ids::kMillimetre));
    }
    platform::FindControl<QLineEdit>(this, kHoursId)
        ->setText(QStringLiteral("%1").arg(m_settings->ulSpindleRevHour, 4));
    // Whole minutes, padded with spaces to four characters: 150 seconds give 2.
    platform::FindControl<QLineEdit>(this, kMinutesId)
        ->setText(QStringLiteral("%1").arg(m_settings->ulSpindleRevSec / 60, 4));
    m_timer.start(kTimerMs);
}

bool CMpMachinePage::OnKillActive() {
    auto* thickness = platform::FindControl<QLineEdit>(this, kThicknessId);
    // The check also shortens the text, to 4 decimals in inches or 3 in millimetres, one fewer
    // than OnInitPage shows.
    return m_inch ? ExchangeNumber(thickness, 0.0, kMaxThicknessInch, 4, m_thickness)
                  : ExchangeNumber(thickness, 0.0, kMaxThicknessMm, 3, m_thickness);
}

void CMpMachinePage::OnOK() {
    m_settings->bCtrlSpindleRev =
        platform::FindControl<QCheckBox>(this, kCtrlSpindleId)->isChecked() ? 1 : 0;
    m_settings->bPauseOnClip =
        platform::FindControl<QCheckBox>(this, kPauseOnClipId)->isChecked() ? 1 : 0;
    const int entry = platform::FindControl<QComboBox>(this, kAccelId)->currentIndex();
    // No selection (-1) falls to 0.05, like the third entry.
    m_settings->dAccel = entry == 1 ? 0.1 : entry == 0 ? 0.2 : 0.05;
    m_machine->SetAcceleration(m_settings->dAccel);
    // Leaving here keeps the stored height from drifting: 5 mm is shown as 0.7874 inch after the
    // check, which would come back as 4.99996 mm.
    if (!m_thicknessTyped) {
        return;
    }
    double height = LeadingNumber(platform::FindControl<QLineEdit>(this, kThicknessId)->text());
    if (m_inch) {
        height *= kInchToMm;
    }
    // Undoes the offset added in OnInitPage: 20 mm typed is stored as 5.
    m_settings->dZ0SensorHeight = height - kSensorBase;
}

void CMpMachinePage::OnTimer() {
    // Without a status record there is nothing to watch, and the timer just keeps running.
    if (!m_status || m_status->stateFlags[kErrorFlag] == 0) {
        return;
    }
    // Stopped first, so that no further tick tries to end the sheet again.
    m_timer.stop();
    // Cancelled, so that no page applies its values and the opener sends nothing.
    Sheet()->EndDialog(platform::kIdCancel);
}

/*
 * Asks the operator for the machine's command set, stores and sends the choice, and then waits in
 * a second dialog. A 100 ms timer polls the machine and ends this dialog if the query fails or the
 * command set flag reads 0. m_closed tells the opener how it ended, because giving up and the flag
 * reading 0 both return kIdCancel.
 */
#include "dialogs/CCommandSetDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/CCommandSetWaitDlg.h"
#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CCommandSetDlg::CCommandSetDlg(CCGBase* machine, MachineParam* settings, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine), m_settings(settings) {
    setWindowTitle(LoadString(connect_ids::kCommandSetCaption));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MakeTextLabel(kTextId, QString()));
    // Both radio buttons share one parent, so checking one clears the other, and OnSet needs to
    // read just the first.
    column->addWidget(platform::RegisterControl(new QRadioButton, kTqlId));
    column->addWidget(platform::RegisterControl(new QRadioButton, kNcCodeId));
    QPushButton* set = MakeButton(platform::kIdOk, LoadString(connect_ids::kSet), true);
    QPushButton* close = MakeButton(platform::kIdCancel, LoadString(connect_ids::kClose));
    LayOutNotice(this, nullptr, body, {set, close});
    connect(set, &QPushButton::clicked, this, &CCommandSetDlg::OnSet);
    connect(close, &QPushButton::clicked, this, &CCommandSetDlg::reject);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CCommandSetDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    platform::FindControl<QLabel>(this, kTextId)
        ->setText(LoadString(connect_ids::kChooseCommandSet));
    auto* tql = platform::FindControl<QRadioButton>(this, kTqlId);
    auto* nc = platform::FindControl<QRadioButton>(this, kNcCodeId);
    tql->setText(LoadString(connect_ids::kTql));
    nc->setText(LoadString(connect_ids::kNcCode));
    // Any value but kNativeCommandSet counts as NC code; without settings TQL is preselected.
    const bool native = !m_settings || m_settings->dwCommandSet == kNativeCommandSet;
    tql->setChecked(native);
    nc->setChecked(!native);
    m_closed = 0;
    m_timer.start(kTimerMs);
}

void CCommandSetDlg::OnTimer(int timerId) {
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    MachineStatus fresh;
    if (m_machine->QueryStatus(&fresh, kMachineCoordinates) != kDone) {
        reject();
        return;
    }
    // Here m_closed stays 0, unlike the failed query above, which goes through reject() and sets
    // it to 1.
    if (fresh.stateFlags[kCommandSetFlag] == 0) {
        m_timer.stop();
        EndDialog(platform::kIdCancel);
    }
}

void CCommandSetDlg::OnSet() {
    const bool native = platform::FindControl<QRadioButton>(this, kTqlId)->isChecked();
    if (m_settings) {
        // Command set and coordinate system change as a pair, before the machine is told: TQL
        // stores the two native values and sends 0, NC code stores kNcCommandSet with
        // kCommonOffset and sends 1.
        m_settings->dwCommandSet = native ? kNativeCommandSet : kNcCommandSet;
        m_settings->eCoordSys = native ? kNativeCoordinates : kCommonOffset;
    }
    if (m_machine) {
        m_machine->SendCommandSet(native ? 0 : 1);
    }
    CCommandSetWaitDlg wait(m_machine, this);
    wait.exec();
    if (wait.m_machineLost) {
        reject();
        return;
    }
    EndDialog(platform::kIdOk);
}

void CCommandSetDlg::reject() {
    m_timer.stop();
    m_closed = 1;
    EndDialog(platform::kIdCancel);
}

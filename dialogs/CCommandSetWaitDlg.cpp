/*
 * Polls the machine every 100 ms while the user is asked to press a key on it, and closes itself
 * with the cancel code once the command-set flag reads 0 or a status query fails; m_machineLost
 * tells these two endings apart.
 */
#include "dialogs/CCommandSetWaitDlg.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CCommandSetWaitDlg::CCommandSetWaitDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    setWindowTitle(LoadString(connect_ids::kCommandSetCaption));
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(connect_ids::kOk), true);
    LayOutNotice(this, nullptr, MakeTextLabel(kTextId, LoadString(connect_ids::kPressEnter)), {ok});
    connect(ok, &QPushButton::clicked, this, &CCommandSetWaitDlg::accept);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CCommandSetWaitDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    m_timer.start(kTimerMs);
}

void CCommandSetWaitDlg::OnTimer(int timerId) {
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    MachineStatus fresh;
    // The result is kept before any flag is read: after a failed query the test below ends the
    // dialog without looking at fresh.stateFlags.
    m_machineLost = m_machine->QueryStatus(&fresh, kMachineCoordinates) != kDone;
    if (m_machineLost || fresh.stateFlags[kCommandSetFlag] == 0) {
        m_timer.stop();
        EndDialog(platform::kIdCancel);
    }
}

/*
 * Shows a notice without buttons and polls every 500 ms until the wait can end. Polling starts in
 * OnInitDialog, not in the constructor. Each tick first checks the shared status record for an
 * error, then asks the machine in two ways whether the move is still on; either answer can end the
 * dialog.
 */
#include "dialogs/CHandyPanelWaitDlg.h"

#include <QKeyEvent>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineStatus.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {}

CHandyPanelWaitDlg::CHandyPanelWaitDlg(CCGBase* machine, MachineStatus* status, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine), m_status(status) {
    setWindowTitle(platform::LoadString(506));
    RemoveCloseBox(this);
    LayOutNotice(this, nullptr,
                 MakeTextLabel(0, platform::LoadString(connect_ids::kHandyPanelWait)), {});
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CHandyPanelWaitDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    m_timer.start(kTimerMs);
}

void CHandyPanelWaitDlg::OnTimer(int timerId) {
    if (timerId != kTimerId) {
        return;
    }
    // Each step runs even when an earlier one has ended the dialog.
    if (m_status && m_status->stateFlags[kErrorFlag] != 0) {
        EndDialog(platform::kIdCancel);
    }
    if (!m_machine) {
        // Without a machine, a tick can end the dialog only through the error flag above.
        return;
    }
    if (!m_machine->IsMovedExternally()) {
        EndDialog(platform::kIdOk);
    }
    // The answer goes into a local record, not into the one m_status points to.
    MachineStatus fresh;
    m_machine->QueryMachineStatus(&fresh);
    if (!fresh.moving) {
        EndDialog(platform::kIdOk);
    }
}

void CHandyPanelWaitDlg::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EndDialog(platform::kIdOk);
        return;
    }
    platform::ExchangeDialog::keyPressEvent(event);
}

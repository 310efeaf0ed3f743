/*
 * Asks how to deal with a gripped tool while checking that the machine still answers. The
 * constructor leaves the text and buttons blank; OnInitDialog words them by m_handyPanel, so the
 * caller has to set that field before the dialog is shown. The timer started there queries the
 * machine, and a failed query ends the dialog as Cancel does.
 */
#include "dialogs/CToolGrippedDlg.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CToolGrippedDlg::CToolGrippedDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    setWindowTitle(LoadString(506));
    QPushButton* first = MakeButton(platform::kIdOk, QString(), true);
    QPushButton* second = MakeButton(platform::kIdCancel, QString());
    LayOutNotice(this, MakeIconLabel(1239, QStyle::SP_MessageBoxWarning),
                 MakeTextLabel(kTextId, QString()), {first, second});
    connect(first, &QPushButton::clicked, this, [this] { EndDialog(platform::kIdOk); });
    connect(second, &QPushButton::clicked, this, &CToolGrippedDlg::reject);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CToolGrippedDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    using namespace connect_ids;
    platform::FindControl<QLabel>(this, kTextId)
        ->setText(LoadString(m_handyPanel ? kToolGrippedHandy : kToolGripped));
    platform::FindControl<QPushButton>(this, platform::kIdOk)
        ->setText(LoadString(m_handyPanel ? kOk : kForcedRelease));
    platform::FindControl<QPushButton>(this, platform::kIdCancel)
        ->setText(LoadString(m_handyPanel ? kCancel : kQuit));
    // The layout was made around empty texts, so the size is fitted again.
    adjustSize();
    m_timer.start(kTimerMs);
}

void CToolGrippedDlg::OnTimer(int timerId) {
    // With a null machine the ticks do nothing and the dialog stays open.
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    // Only the result code matters; the status read is dropped.
    MachineStatus fresh;
    if (m_machine->QueryStatus(&fresh, kMachineCoordinates) != kDone) {
        EndDialog(platform::kIdCancel);
    }
}

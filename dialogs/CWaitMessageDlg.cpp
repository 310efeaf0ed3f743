/*
 * Shows an icon and a text while a timer keeps asking the machine for its status, and ends the
 * dialog at the first query that does not return kDone. The creator must set m_iconKind and m_text
 * before initialization, which reads them once and then starts the timer.
 */
#include "dialogs/CWaitMessageDlg.h"

#include <QApplication>
#include <QLabel>

#include "dialogs/NoticeLayout.h"
#include "dialogs/SwallowEnterEscape.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr int kIconSize = 32;

QIcon IconOfKind(int kind) {
    switch (kind) {
        case 0:
            return QApplication::windowIcon();
        case 1:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        case 2:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        case 3:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case 4:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        // An unknown kind, 7 for example, gives a null icon, which makes OnInitDialog hide the
        // label.
        default:
            return {};
    }
}

}  // namespace

CWaitMessageDlg::CWaitMessageDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    setWindowTitle(platform::LoadString(506));
    new SwallowEnterEscape(this);
    LayOutNotice(this, MakeIconLabel(kIconId, QStyle::SP_MessageBoxInformation),
                 MakeTextLabel(kTextId, QString()), {});
    // The timeout signal carries no id, so the lambda supplies the one OnTimer checks for.
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CWaitMessageDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    auto* icon = platform::FindControl<QLabel>(this, kIconId);
    const QIcon picture = IconOfKind(m_iconKind);
    if (picture.isNull()) {
        icon->hide();
    } else {
        icon->setPixmap(picture.pixmap(kIconSize, kIconSize));
    }
    platform::FindControl<QLabel>(this, kTextId)->setText(m_text);
    m_timer.start(kTimerMs);
}

void CWaitMessageDlg::OnTimer(int timerId) {
    // Without a machine the ticks do nothing, and the window stays until its creator removes it.
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    MachineStatus fresh;
    // Just the return code counts; the status read is dropped.
    if (m_machine->QueryStatus(&fresh, kMachineCoordinates) != kDone) {
        EndDialog(platform::kIdCancel);
    }
}

/*
 * Builds a warning notice with two buttons and a hidden shortcut, each ending the dialog with a
 * result code. Re-seek gives kIdOk; Quit and the shortcut both give kIdCancel, so the opener has
 * to read m_simulation to tell those two apart.
 */
#include "dialogs/CNoMachineDlg.h"

#include <QPushButton>
#include <QShortcut>

#include "app/CMainFrame.h"
#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CNoMachineDlg::CNoMachineDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    RemoveCloseBox(this);
    QPushButton* reseek = MakeButton(platform::kIdOk, LoadString(connect_ids::kReseek), true);
    QPushButton* quit = MakeButton(kQuitId, LoadString(connect_ids::kQuit));
    LayOutNotice(this, MakeIconLabel(1239, QStyle::SP_MessageBoxWarning),
                 MakeTextLabel(0, LoadString(connect_ids::kNoMachine)), {reseek, quit});
    connect(reseek, &QPushButton::clicked, this, [this] { EndDialog(platform::kIdOk); });
    connect(quit, &QPushButton::clicked, this, [this] { EndDialog(platform::kIdCancel); });
    auto* serviceMode = new QShortcut(CMainFrame::ServiceModeKeys(), this);
    connect(serviceMode, &QShortcut::activated, this, &CNoMachineDlg::OnServiceMode);
}

void CNoMachineDlg::OnServiceMode() {
    // Set before the dialog ends, so that the opener finds it when it gets the result.
    m_simulation = 1;
    EndDialog(platform::kIdCancel);
}

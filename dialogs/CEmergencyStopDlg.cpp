/*
 * Lays out the emergency stop notice: a warning icon, what happened, the recovery procedure and
 * one OK button. OK reaches accept and is how the operator leaves, since the constructor removes
 * the close box and the class overrides reject with an empty body.
 */
#include "dialogs/CEmergencyStopDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CEmergencyStopDlg::CEmergencyStopDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    RemoveCloseBox(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MakeTextLabel(0, LoadString(connect_ids::kEmergencyStop)));
    column->addWidget(MakeTextLabel(0, LoadString(connect_ids::kEmergencyProcedure)));
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(connect_ids::kOk), true);
    LayOutNotice(this, MakeIconLabel(1239, QStyle::SP_MessageBoxWarning), body, {ok});
    connect(ok, &QPushButton::clicked, this, &CEmergencyStopDlg::accept);
}

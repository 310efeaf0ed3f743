/*
 * Builds a warning notice with two buttons and turns the operator's choice into a result code:
 * Re-seek ends the dialog with kIdOk and Quit with kIdCancel, while kQuitId names the button and
 * is not a result.
 */
#include "dialogs/CNoResponseDlg.h"

#include <QPushButton>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CNoResponseDlg::CNoResponseDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    RemoveCloseBox(this);
    QPushButton* reseek = MakeButton(platform::kIdOk, LoadString(connect_ids::kReseek), true);
    QPushButton* quit = MakeButton(kQuitId, LoadString(connect_ids::kQuit));
    LayOutNotice(this, MakeIconLabel(1239, QStyle::SP_MessageBoxWarning),
                 MakeTextLabel(kTextId, LoadString(connect_ids::kNoResponse)), {reseek, quit});
    connect(reseek, &QPushButton::clicked, this, [this] { EndDialog(platform::kIdOk); });
    connect(quit, &QPushButton::clicked, this, [this] { EndDialog(platform::kIdCancel); });
}

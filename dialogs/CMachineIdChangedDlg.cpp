/*
 * Shows a warning notice whose single OK button ends the dialog through accept().
 */
#include "dialogs/CMachineIdChangedDlg.h"

#include <QPushButton>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CMachineIdChangedDlg::CMachineIdChangedDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    // reject() is overridden to do nothing, so Escape leaves the dialog open and OK's accept()
    // remains the way out.
    RemoveCloseBox(this);
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(connect_ids::kOk), true);
    LayOutNotice(this, MakeIconLabel(1239, QStyle::SP_MessageBoxWarning),
                 MakeTextLabel(0, LoadString(connect_ids::kMachineIdChanged)), {ok});
    connect(ok, &QPushButton::clicked, this, &CMachineIdChangedDlg::accept);
}

/*
 * Shows the entries a caller put in m_entries and hands back the number of the chosen row in
 * m_chosen. The constructor builds an empty list, OnInitDialog fills it and Exchange(true) reads
 * the selection, so m_entries must be set before the dialog is initialised.
 */
#include "dialogs/CMachineListDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CMachineListDlg::CMachineListDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    RemoveCloseBox(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MakeTextLabel(0, LoadString(connect_ids::kSeveralMachines)));
    auto* list = platform::RegisterControl(new QListWidget, kListId);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(list);
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(connect_ids::kOk), true);
    LayOutNotice(this, MakeIconLabel(1306, QStyle::SP_MessageBoxInformation), body, {ok});
    connect(ok, &QPushButton::clicked, this, &CMachineListDlg::accept);
    connect(list, &QListWidget::itemDoubleClicked, this, &CMachineListDlg::accept);
}

void CMachineListDlg::OnInitDialog() {
    auto* list = platform::FindControl<QListWidget>(this, kListId);
    list->clear();
    list->addItems(m_entries);
    // The first row is preselected so that OK without a click yields 0; an empty list has no row
    // to select.
    if (list->count() > 0) {
        list->setCurrentRow(0);
    }
    list->setFocus();
    platform::ExchangeDialog::OnInitDialog();
}

bool CMachineListDlg::Exchange(bool save) {
    if (save) {
        // currentRow() counts from 0, so the second row stands for m_entries[1]; it is -1 when no
        // row is current.
        m_chosen = platform::FindControl<QListWidget>(this, kListId)->currentRow();
    }
    return true;
}

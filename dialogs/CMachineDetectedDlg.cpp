/*
 * Builds a small form with a read-only model name and a list of machine IDs, and moves both
 * between the controls and m_settings in Exchange. The opener fills m_settings before the dialog
 * is loaded and reads the chosen ID from it afterwards. The name is only shown; saving changes
 * nothing but the ID.
 */
#include "dialogs/CMachineDetectedDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CMachineDetectedDlg::CMachineDetectedDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MakeTextLabel(0, LoadString(connect_ids::kMachineDetected)));
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    auto* model = platform::RegisterControl(new QLineEdit, kModelNameId);
    model->setReadOnly(true);
    auto* ids = platform::RegisterControl(new QComboBox, kMachineIdListId);
    // The items run from 1 without gaps, so an item's index is its ID less one; Exchange converts
    // both ways on that basis.
    for (int id = 1; id <= kMachineIds; ++id) {
        ids->addItem(QString::number(id));
    }
    form->addRow(new QLabel(LoadString(connect_ids::kModelName)), model);
    form->addRow(new QLabel(LoadString(connect_ids::kMachineId)), ids);
    column->addLayout(form);
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(connect_ids::kOk), true);
    LayOutNotice(this, MakeIconLabel(1306, QStyle::SP_MessageBoxInformation), body, {ok});
    connect(ok, &QPushButton::clicked, this, &CMachineDetectedDlg::accept);
}

bool CMachineDetectedDlg::Exchange(bool save) {
    auto* ids = platform::FindControl<QComboBox>(this, kMachineIdListId);
    if (!save) {
        platform::FindControl<QLineEdit>(this, kModelNameId)
            ->setText(QString::fromStdString(m_settings.szMachineName));
        const int id = m_settings.nMachineID;
        // An ID outside the list stays in view without a selection, so OK cannot write one.
        ids->setPlaceholderText(QString::number(id));
        // ID 3 selects index 2, while ID 12 gives -1, which leaves the list unselected with 12 as
        // its placeholder.
        ids->setCurrentIndex(id >= 1 && id <= kMachineIds ? id - 1 : -1);
        return true;
    }
    // Nothing is selected, so the settings stay untouched, and the focus goes to the list after
    // the message.
    if (ids->currentIndex() < 0) {
        if (CCorvaneApp* app = CCorvaneApp::Get()) {
            app->MessageBoxId(connect_ids::kChooseMachineId);
        }
        ids->setFocus();
        return false;
    }
    m_settings.nMachineID = ids->currentIndex() + 1;
    return true;
}

#include "dialogs/CTableSelectDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/SetupTexts.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CTableSelectDlg::CTableSelectDlg(MachineProfile* profile, MachineParam* settings, QWidget* parent)
    : platform::ExchangeDialog(parent), m_profile(profile), m_settings(settings) {
    setWindowTitle(LoadString(setup_ids::kTableSelection));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(LoadString(setup_ids::kChooseTable)));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(LoadString(setup_ids::kTableLabel)));
    row->addWidget(platform::RegisterControl(new QComboBox, kTableListId), 1);
    column->addLayout(row);
    auto* buttons = new QDialogButtonBox;
    auto* ok =
        platform::RegisterControl(new QPushButton(LoadString(setup_ids::kOk)), platform::kIdOk);
    ok->setDefault(true);
    auto* cancel = platform::RegisterControl(new QPushButton(LoadString(setup_ids::kCancel)),
                                             platform::kIdCancel);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTableSelectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTableSelectDlg::reject);
    column->addWidget(buttons);
}

bool CTableSelectDlg::Exchange(bool save) {
    auto* tables = platform::FindControl<QComboBox>(this, kTableListId);
    if (save) {
        m_settings->bTableTypeCast = tables->currentIndex() != 0 ? 1 : 0;
        return true;
    }
    tables->clear();
    for (const TableProfile& table : m_profile->tableProfiles) {
        tables->addItem(QString::fromStdString(table.szName));
    }
    tables->setCurrentIndex(m_settings->bTableTypeCast == 1 ? 1 : 0);
    return true;
}

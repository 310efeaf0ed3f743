/*
 * Lets the operator pick a table from the names in the machine profile and keeps the choice as a 0
 * or 1 flag in the settings. The constructor only lays out the controls; Exchange fills the list
 * from the records and writes the choice back.
 */
#include "dialogs/CTableSelectDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/OkCancelButtons.h"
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
    column->addWidget(MakeOkCancelButtons(this));
}

bool CTableSelectDlg::Exchange(bool save) {
    auto* tables = platform::FindControl<QComboBox>(this, kTableListId);
    if (save) {
        // The flag is derived from the row: row 0 gives 0, any other index gives 1.
        m_settings->bTableTypeCast = tables->currentIndex() != 0 ? 1 : 0;
        return true;
    }
    // Cleared first, so a repeated load does not list the names twice.
    tables->clear();
    for (const TableProfile& table : m_profile->tableProfiles) {
        tables->addItem(QString::fromStdString(table.szName));
    }
    tables->setCurrentIndex(m_settings->bTableTypeCast == 1 ? 1 : 0);
    return true;
}

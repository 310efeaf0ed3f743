/*
 * Builds a column of check boxes from one table and moves their states to the dialog's integer
 * members. The constructor and Exchange walk the same table, so a box's id, text and member stay
 * together.
 */
#include "dialogs/CUnitSelectDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

struct UnitBox {
    int id;
    unsigned text;
    // A pointer to member lets one loop write a different field for each box.
    int CUnitSelectDlg::*value;
};

// Another unit needs a row here besides its id and member; both loops then pick it up.
constexpr UnitBox kBoxes[] = {
    {CUnitSelectDlg::kAtcId, connect_ids::kAtcUnit, &CUnitSelectDlg::m_atc},
    {CUnitSelectDlg::kRotaryId, connect_ids::kRotaryUnit, &CUnitSelectDlg::m_rotaryAxis},
    {CUnitSelectDlg::kHandyPanelId, connect_ids::kHandyPanel, &CUnitSelectDlg::m_handyPanel},
};

}  // namespace

CUnitSelectDlg::CUnitSelectDlg(QWidget* parent) : platform::ExchangeDialog(parent) {
    setWindowTitle(LoadString(506));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MakeTextLabel(0, LoadString(connect_ids::kSelectUnits)));
    for (const UnitBox& box : kBoxes) {
        column->addWidget(platform::RegisterControl(new QCheckBox(LoadString(box.text)), box.id));
    }
    QPushButton* ok = MakeButton(platform::kIdOk, LoadString(connect_ids::kOk), true);
    LayOutNotice(this, nullptr, body, {ok});
    connect(ok, &QPushButton::clicked, this, &CUnitSelectDlg::accept);
}

bool CUnitSelectDlg::Exchange(bool save) {
    for (const UnitBox& box : kBoxes) {
        auto* check = platform::FindControl<QCheckBox>(this, box.id);
        if (save) {
            this->*box.value = check->isChecked() ? 1 : 0;
        } else {
            // Loading ignores what the member held: a 0 set beforehand becomes 1 and the box is
            // ticked.
            this->*box.value = 1;
            check->setChecked(true);
        }
    }
    return true;
}

#include "dialogs/CMpKRUPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "dialogs/SetupTexts.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {}  // namespace

CMpKRUPage::CMpKRUPage(MachineParam* settings)
    : CMpPage(kTemplateId, LoadString(setup_ids::kRotaryPage)),
      m_settings(settings),
      m_picture(platform::RegisterControl(new CImageStatic, kPictureId)) {
    // Loaded with the page, so that the sheet is sized for it before it is first shown.
    m_picture->SetBitmap(kBitmapId, 0, kDialogBackground);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_picture, 0, Qt::AlignTop);
    // A label breaks lines at "\n"; the "\r" before it would take room as a character.
    top->addWidget(new QLabel(LoadString(setup_ids::kRotaryNote).remove(QLatin1Char('\r'))), 1);
    column->addLayout(top);
    auto* group =
        platform::RegisterControl(new QGroupBox(LoadString(setup_ids::kRotaryArea)), kAreaGroupId);
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(
        platform::RegisterControl(new QCheckBox(LoadString(setup_ids::kExpandArea)), kExpandId));
    column->addWidget(group);
    column->addStretch(1);
}

void CMpKRUPage::OnInitPage() {
    auto* expand = platform::FindControl<QCheckBox>(this, kExpandId);
    if (m_settings->nRotAxis <= 0) {
        expand->setEnabled(false);
        platform::FindControl<QGroupBox>(this, kAreaGroupId)->setEnabled(false);
        return;
    }
    expand->setChecked(m_settings->bExpandCuttingArea != 0);
}

void CMpKRUPage::OnOK() {
    m_settings->bExpandCuttingArea =
        platform::FindControl<QCheckBox>(this, kExpandId)->isChecked() ? 1 : 0;
}

/*
 * Builds, fills and stores three groups of radio buttons from one table, kGroups, which ties each
 * button to a settings field and the value it stands for. The constructor, OnInitPage and OnOK
 * walk the same table, so they stay in step when a choice is added there. OnInitPage derives
 * m_enabled from the command set; when it is 0 the buttons are greyed and OnOK leaves the settings
 * alone.
 */
#include "dialogs/CMpNCPage.h"

#include <vector>

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/SetupTexts.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

struct Choice {
    int id;
    unsigned text;
    int value;  // the settings value the button stands for
};

struct Group {
    int labelId;
    unsigned text;
    // Pointer to the int member that the group reads and writes, applied to the page's settings.
    int MachineParam::*field;
    std::vector<Choice> choices;
};

// Choices stand in display order, which need not follow their values: the decimal group runs 0, 3,
// 1, 2. The last choice of a group is also SelectedValue's fallback, so reordering can change what
// is stored.
const Group kGroups[] = {
    {CMpNCPage::kCompTypeLabelId,
     setup_ids::kCompType,
     &MachineParam::bCutterCompType,
     {{CMpNCPage::kCompAId, setup_ids::kCompA, 0}, {CMpNCPage::kCompBId, setup_ids::kCompB, 1}}},
    {CMpNCPage::kDecimalLabelId,
     setup_ids::kDecimalPoint,
     &MachineParam::eCalcType,
     {{CMpNCPage::kConventionalId, setup_ids::kConventional, 0},
      {CMpNCPage::kCalcAllId, setup_ids::kCalcAll, 3},
      {CMpNCPage::kCalcFId, setup_ids::kCalcF, 1},
      {CMpNCPage::kCalcIjkId, setup_ids::kCalcIjk, 2}}},
    {CMpNCPage::kBlockSkipLabelId,
     setup_ids::kBlockSkip,
     &MachineParam::bSkipOpBlock,
     {{CMpNCPage::kSkipEnabledId, setup_ids::kEnabled, 1},
      {CMpNCPage::kSkipDisabledId, setup_ids::kDisabled, 0}}},
};

QRadioButton* Radio(QWidget* page, int id) {
    return platform::FindControl<QRadioButton>(page, id);
}

// The value of the group's selected button; a group with none selected takes its last value,
// as the page's "otherwise" rules do.
int SelectedValue(QWidget* page, const Group& group) {
    for (const Choice& choice : group.choices) {
        if (Radio(page, choice.id)->isChecked()) {
            return choice.value;
        }
    }
    return group.choices.back().value;
}

}  // namespace

CMpNCPage::CMpNCPage(MachineParam* settings)
    : CMpPage(kTemplateId, LoadString(setup_ids::kNcPage)), m_settings(settings) {
    auto* column = new QVBoxLayout(this);
    for (const Group& group : kGroups) {
        auto* head = new QHBoxLayout;
        head->addWidget(
            platform::RegisterControl(new QLabel(LoadString(group.text)), group.labelId));
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        head->addWidget(line, 1);
        column->addLayout(head);
        // One button group per table entry. The radio buttons share the page as parent, and
        // without this, checking one would clear those of the other groups.
        auto* buttons = new QButtonGroup(this);
        for (const Choice& choice : group.choices) {
            auto* radio =
                platform::RegisterControl(new QRadioButton(LoadString(choice.text)), choice.id);
            buttons->addButton(radio);
            column->addWidget(radio);
        }
    }
    column->addStretch(1);
}

void CMpNCPage::OnInitPage() {
    // Taken once, when the page is first shown; OnOK goes by this value and does not look at the
    // command set again.
    m_enabled = m_settings->dwCommandSet != kNativeCommandSet ? 1 : 0;
    for (const Group& group : kGroups) {
        platform::FindControl<QWidget>(this, group.labelId)->setEnabled(m_enabled);
        for (const Choice& choice : group.choices) {
            QRadioButton* radio = Radio(this, choice.id);
            radio->setEnabled(m_enabled);
            // Any nonzero bSkipOpBlock selects the enabled choice: 5 equals neither listed value,
            // yet checks the button for 1. For the other two fields an unlisted value checks
            // nothing.
            if (m_settings->*group.field == choice.value ||
                (group.field == &MachineParam::bSkipOpBlock && choice.value == 1 &&
                 m_settings->bSkipOpBlock != 0)) {
                radio->setChecked(true);
            }
        }
    }
}

void CMpNCPage::OnOK() {
    if (!m_enabled) {
        return;
    }
    for (const Group& group : kGroups) {
        m_settings->*group.field = SelectedValue(this, group);
    }
}

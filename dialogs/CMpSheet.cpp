/*
 * Runs the setup pages as one tabbed dialog, filling a page on first display and holding back a
 * change of tab when the page in front refuses its values. m_active is the page last accepted as
 * being in front, while the tab widget may already have moved on; m_switching marks changes made
 * by the sheet itself, which OnPageChanged ignores. accept checks the front page, then applies the
 * created ones.
 */
#include "dialogs/CMpSheet.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/CMpPage.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/SetupTexts.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CMpSheet::CMpSheet(QWidget* parent) : CMachineDialog(kTemplateId, parent), m_tabs(new QTabWidget) {
    setWindowTitle(LoadString(setup_ids::kSetupCaption));
    // Every tab in view at once, as the sheet's tabs are.
    m_tabs->setUsesScrollButtons(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addWidget(MakeOkCancelButtons(this));
    connect(m_tabs, &QTabWidget::currentChanged, this, &CMpSheet::OnPageChanged);
}

CMpSheet::~CMpSheet() = default;

void CMpSheet::AddPage(CMpPage* page) {
    // Adding the first tab makes it current and emits currentChanged; the flag keeps that from
    // filling the page before the sheet opens.
    m_switching = true;
    m_tabs->addTab(page, page->Title());
    m_switching = false;
}

int CMpSheet::PageCount() const {
    return m_tabs->count();
}

CMpPage* CMpSheet::Page(int index) const {
    // The cast holds because tabs come from AddPage. An index out of range gives null.
    return static_cast<CMpPage*>(m_tabs->widget(index));
}

void CMpSheet::SetActivePage(int index) {
    m_tabs->setCurrentIndex(index);
}

void CMpSheet::OnInitDialog() {
    if (PageCount() > 0) {
        m_switching = true;
        m_tabs->setCurrentIndex(0);
        m_switching = false;
        m_active = 0;
        Page(0)->Create(this);
    }
    CMachineDialog::OnInitDialog();
}

void CMpSheet::OnPageChanged(int index) {
    if (m_switching) {
        return;
    }
    // The tab has already changed when the signal arrives, so a refusal has to switch back to
    // m_active.
    if (m_active >= 0 && m_active != index && !Page(m_active)->OnKillActive()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_active);
        m_switching = false;
        return;
    }
    m_active = index;
    if (index >= 0) {
        Page(index)->Create(this);
    }
}

void CMpSheet::accept() {
    // Checking the front page is enough: the other shown pages passed their check when they were
    // left.
    if (m_active >= 0 && !Page(m_active)->OnKillActive()) {
        return;
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (Page(i)->IsCreated()) {
            Page(i)->OnOK();
        }
    }
    EndDialog(platform::kIdOk);
}

void CMpSheet::done(int result) {
    RememberCentre();
    CMachineDialog::done(result);
}

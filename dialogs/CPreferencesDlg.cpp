/*
 * Lets the operator choose the display unit and the jog direction, with a picture that follows the
 * jog choice. Exchange fills the controls and remembers the starting jog setting; the click
 * handlers then write each choice as it is made, the jog one straight into the shared settings.
 * done takes the choices back unless the result is kIdOk. m_unitInch has to hold the current unit
 * before Exchange loads the controls.
 */
#include "dialogs/CPreferencesDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "controls/COnOffLamp.h"
#include "controls/DialogBackground.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/SetupTexts.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {}  // namespace

CPreferencesDlg::CPreferencesDlg(const MachineRecords& records, QWidget* parent)
    : CMachineDialog(kTemplateId, records, parent),
      m_picture(platform::RegisterControl(new COnOffLamp, kPictureId)) {
    setWindowTitle(LoadString(setup_ids::kPreferences));
    m_picture->SetBitmaps(kToolBitmapId, 0, kWorkpieceBitmapId, 0, kDialogBackground);
    auto* column = new QVBoxLayout(this);
    auto* unit = new QGroupBox(LoadString(setup_ids::kUnit));
    auto* units = new QHBoxLayout(unit);
    auto* mm = platform::RegisterControl(new QRadioButton(LoadString(setup_ids::kMillimeters)),
                                         kMillimetersId);
    auto* inch =
        platform::RegisterControl(new QRadioButton(LoadString(setup_ids::kInches)), kInchesId);
    units->addWidget(mm);
    units->addWidget(inch);
    units->addStretch(1);
    column->addWidget(unit);
    auto* jog =
        platform::RegisterControl(new QCheckBox(LoadString(setup_ids::kJogAsTool)), kJogAsToolId);
    column->addWidget(jog);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addWidget(MakeOkCancelButtons(this));
    // clicked fires for the operator's clicks but not for setChecked, so loading the controls does
    // not run the handlers.
    connect(jog, &QCheckBox::clicked, this, &CPreferencesDlg::OnJogClicked);
    connect(mm, &QRadioButton::clicked, this, &CPreferencesDlg::OnUnitClicked);
    connect(inch, &QRadioButton::clicked, this, &CPreferencesDlg::OnUnitClicked);
}

bool CPreferencesDlg::Exchange(bool save) {
    // Nothing is left to save: the click handlers have already stored the choices.
    if (save) {
        return true;
    }
    const int sameAsTool = m_settings ? m_settings->bYAxisMoveDirSameAsTool : 0;
    platform::FindControl<QCheckBox>(this, kJogAsToolId)->setChecked(sameAsTool != 0);
    m_picture->SetOn(sameAsTool);
    // Kept for done, which puts it back when the dialog ends without OK.
    m_jogAtStart = sameAsTool;
    // Any m_unitInch other than 1 selects millimetres.
    platform::FindControl<QRadioButton>(this, m_unitInch == 1 ? kInchesId : kMillimetersId)
        ->setChecked(true);
    return true;
}

void CPreferencesDlg::OnJogClicked() {
    const int checked = platform::FindControl<QCheckBox>(this, kJogAsToolId)->isChecked() ? 1 : 0;
    m_picture->SetOn(checked);
    // The setting changes at once, before OK: from 0, a click makes it 1, and Cancel puts back 0.
    // Without settings only the picture follows.
    if (m_settings) {
        m_settings->bYAxisMoveDirSameAsTool = checked;
    }
}

void CPreferencesDlg::OnUnitClicked() {
    m_unitInch = platform::FindControl<QRadioButton>(this, kMillimetersId)->isChecked() ? 0 : 1;
}

// Cancel, the close box and the end on a machine error all leave the choices as they were, so
// the opener's copy of the unit choice changes the unit on OK only.
void CPreferencesDlg::done(int result) {
    if (result != platform::kIdOk) {
        if (CCorvaneApp* app = CCorvaneApp::Get()) {
            m_unitInch = app->bInch;
        }
        if (m_settings) {
            m_settings->bYAxisMoveDirSameAsTool = m_jogAtStart;
        }
    }
    // Runs last, so the choices are already restored when the base class ends the dialog.
    CMachineDialog::done(result);
}

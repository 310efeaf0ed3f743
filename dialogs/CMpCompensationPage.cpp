/*
 * Edits the distance correction of four axes as percentages and keeps it as factors around 1 in
 * the shared MachineParam. The constructor builds the controls, OnInitPage turns the factors into
 * percent text, OnKillActive checks and reformats that text, and OnOK turns it back into factors
 * and passes them to the machine. OnOK does no range check itself, so it relies on OnKillActive
 * having accepted the text first. The loops pair kEdits, m_percent and Factor by axis index, so
 * their order must stay in step.
 */
#include "dialogs/CMpCompensationPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "dialogs/SetupTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {

// Percent bounds, both inclusive: factors from 0.9996 to 1.0004 are accepted.
constexpr double kLowest = 99.96;
constexpr double kHighest = 100.04;
constexpr int kDecimals = 4;

// The edits in X, Y, Z, A order.
constexpr int kEdits[] = {CMpCompensationPage::kXId, CMpCompensationPage::kYId,
                          CMpCompensationPage::kZId, CMpCompensationPage::kAId};

// Returns a reference, so that one mapping serves both reading in OnInitPage and writing in OnOK.
// Index 3 is A, the first element of vCompABC; a higher index would land there too.
double& Factor(MachineParam& settings, std::size_t axis) {
    return axis < 3 ? settings.vCompXYZ[axis] : settings.vCompABC[0];
}

}  // namespace

CMpCompensationPage::CMpCompensationPage(MachineParam* settings, CCGBase* machine)
    : CMpPage(kTemplateId, LoadString(setup_ids::kCorrectionPage)),
      m_settings(settings),
      m_machine(machine),
      m_picture(platform::RegisterControl(new CImageStatic, kPictureId)) {
    // Loaded with the page, so that the sheet is sized for it before it is first shown.
    m_picture->SetBitmap(kBitmapId, 0, kDialogBackground);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_picture, 0, Qt::AlignTop);
    top->addWidget(new QLabel(LoadString(setup_ids::kCorrectionNote)), 1);
    column->addLayout(top);
    auto* group = new QGroupBox(LoadString(setup_ids::kDistanceAdjustment));
    auto* grid = new QGridLayout(group);
    const unsigned labels[] = {setup_ids::kAxisX, setup_ids::kAxisY, setup_ids::kAxisZ};
    for (int axis = 0; axis < 3; ++axis) {
        auto* edit = platform::RegisterControl(new QLineEdit, kEdits[axis]);
        auto* label = new QLabel(LoadString(labels[axis]));
        label->setBuddy(edit);
        // Room for the text as written, mnemonic marker included.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()));
        grid->addWidget(label, axis, 0);
        grid->addWidget(edit, axis, 1);
        grid->addWidget(new QLabel(LoadString(setup_ids::kPercent)), axis, 2);
    }
    grid->setColumnStretch(3, 1);
    column->addWidget(group);
    auto* rotary = new QHBoxLayout;
    auto* aLabel = platform::RegisterControl(new QLabel(LoadString(setup_ids::kAxisA)), kALabelId);
    auto* aEdit = platform::RegisterControl(new QLineEdit, kAId);
    auto* aPercent =
        platform::RegisterControl(new QLabel(LoadString(setup_ids::kPercent)), kAPercentId);
    // Hidden explicitly, so that showing the page does not bring them up. The A edit still has to
    // exist, since the other methods look it up along with X, Y and Z.
    for (QWidget* hidden : {static_cast<QWidget*>(aLabel), static_cast<QWidget*>(aEdit),
                            static_cast<QWidget*>(aPercent)}) {
        rotary->addWidget(hidden);
        hidden->hide();
    }
    rotary->addStretch(1);
    column->addLayout(rotary);
    column->addStretch(1);
}

void CMpCompensationPage::OnInitPage() {
    for (std::size_t axis = 0; axis < m_percent.size(); ++axis) {
        // A factor of 1.0002 is shown as 100.0200.
        m_percent[axis] = 100.0 * Factor(*m_settings, axis);
        platform::FindControl<QLineEdit>(this, kEdits[axis])
            ->setText(QString::number(m_percent[axis], 'f', kDecimals));
    }
}

bool CMpCompensationPage::OnKillActive() {
    for (std::size_t axis = 0; axis < m_percent.size(); ++axis) {
        if (!ExchangeNumber(platform::FindControl<QLineEdit>(this, kEdits[axis]), kLowest, kHighest,
                            kDecimals, m_percent[axis])) {
            return false;
        }
    }
    return true;
}

void CMpCompensationPage::OnOK() {
    for (std::size_t axis = 0; axis < m_percent.size(); ++axis) {
        // Reads the text rather than m_percent, so the stored factor matches the four decimals on
        // display: 100.0200 gives 1.0002.
        Factor(*m_settings, axis) =
            LeadingNumber(platform::FindControl<QLineEdit>(this, kEdits[axis])->text()) * 0.01;
    }
    // The last two rotary factors go out as they stand in the settings; this page does not change
    // them.
    const Triple& xyz = m_settings->vCompXYZ;
    const Triple& abc = m_settings->vCompABC;
    m_machine->SetScaleCorrection(xyz[0], xyz[1], xyz[2], abc[0], abc[1], abc[2]);
}

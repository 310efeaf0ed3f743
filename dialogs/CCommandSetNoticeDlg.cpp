/*
 * Tells the operator which command set the settings hold and records whether the "don't show
 * again" box was ticked. Exchange works in both directions: with save false it fills in the text
 * and clears the box, with save true it writes the box to the settings.
 */
#include "dialogs/CCommandSetNoticeDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

CCommandSetNoticeDlg::CCommandSetNoticeDlg(MachineParam* settings, QWidget* parent)
    : platform::ExchangeDialog(parent), m_settings(settings) {
    setWindowTitle(LoadString(506));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // Left empty here; Exchange fills it in, since the wording depends on the settings.
    column->addWidget(MakeTextLabel(kTextId, QString()));
    column->addWidget(platform::RegisterControl(
        new QCheckBox(LoadString(connect_ids::kDontShowAgain)), kDontShowId));
    QPushButton* close = MakeButton(platform::kIdOk, LoadString(connect_ids::kClose), true);
    LayOutNotice(this, MakeIconLabel(kIconId, QStyle::SP_MessageBoxInformation), body, {close});
    connect(close, &QPushButton::clicked, this, &CCommandSetNoticeDlg::accept);
}

bool CCommandSetNoticeDlg::Exchange(bool save) {
    auto* box = platform::FindControl<QCheckBox>(this, kDontShowId);
    if (!save) {
        // Without settings the notice names TQL.
        const bool nc = m_settings && m_settings->dwCommandSet != kNativeCommandSet;
        const QString name = LoadString(nc ? connect_ids::kNcCode : connect_ids::kTql);
        platform::FindControl<QLabel>(this, kTextId)
            ->setText(LoadString(connect_ids::kCommandSetSet).arg(name));
        // Starts unticked whatever the settings hold, so saving an untouched box writes 0.
        box->setChecked(false);
        return true;
    }
    if (m_settings) {
        m_settings->bCurrentCommandDlg = box->isChecked() ? 1 : 0;
    }
    return true;
}

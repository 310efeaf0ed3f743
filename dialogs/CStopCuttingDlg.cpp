/*
 * Builds a confirmation notice with a picture, three lines of text and two buttons, and reports
 * the choice only through the dialog result. It never touches the machine it is given, so pausing
 * before and stopping after remain the caller's work.
 */
#include "dialogs/CStopCuttingDlg.h"

#include <QVBoxLayout>

#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "dialogs/CuttingTexts.h"
#include "dialogs/NoticeLayout.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::LoadString;

namespace {}  // namespace

CStopCuttingDlg::CStopCuttingDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    setWindowTitle(LoadString(cut_ids::kStopCuttingCaption));
    auto* picture = platform::RegisterControl(new CImageStatic, kPictureId);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (unsigned id : {cut_ids::kStopPaused, cut_ids::kStopSteps, cut_ids::kStopWait}) {
        column->addWidget(MakeTextLabel(0, LoadString(id)));
    }
    auto* quit = MakeButton(platform::kIdOk, LoadString(cut_ids::kQuitCutting), true);
    auto* cancel = MakeButton(platform::kIdCancel, LoadString(cut_ids::kCancel));
    // Both buttons go through the virtual slots, so the override of accept below also covers the
    // default button pressed by Enter.
    connect(quit, &QPushButton::clicked, this, &CStopCuttingDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CStopCuttingDlg::reject);
    LayOutNotice(this, picture, body, {quit, cancel});
}

void CStopCuttingDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    platform::FindControl<CImageStatic>(this, kPictureId)
        ->SetBitmap(kPictureBitmap, 0, kDialogBackground);
}

// Only the accepting path locks the buttons; reject is inherited unchanged. The lock comes before
// the base call, which ends the dialog.
void CStopCuttingDlg::accept() {
    for (int id : {platform::kIdOk, platform::kIdCancel}) {
        platform::FindControl<QWidget>(this, id)->setEnabled(false);
    }
    platform::ExchangeDialog::accept();
}

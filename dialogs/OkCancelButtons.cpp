/*
 * Builds the OK and Cancel pair and joins the button box's signals to the dialog. The roles decide
 * the outcome: AcceptRole leads to accept and RejectRole to reject. The box owns both buttons but
 * has no parent itself, so the caller must put it into a layout.
 */
#include "dialogs/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "dialogs/SetupTexts.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox;
    auto* ok = platform::RegisterControl(new QPushButton(platform::LoadString(setup_ids::kOk)),
                                         platform::kIdOk);
    ok->setDefault(true);
    auto* cancel = platform::RegisterControl(
        new QPushButton(platform::LoadString(setup_ids::kCancel)), platform::kIdCancel);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

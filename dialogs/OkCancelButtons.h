#pragma once

#include <QDialogButtonBox>

class QDialog;

// OK (id 1, the default button) and Cancel (id 2) at the bottom right, pressing the dialog's
// accept and reject.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);

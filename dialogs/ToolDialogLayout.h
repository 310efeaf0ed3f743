#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QFrame;
class QLabel;

// Pieces the tool and magazine dialogs share.

// A length in the display unit: millimetres with "%.3f", or inches with "%.4f".
QString LengthText(double millimetres, int inch);
// A sunken text box, registered under the id (unregistered for 0).
QLabel* MakeSunkenText(int id, const QString& text = QString());
// A text label for texts of the string table, whose line ends may be CR LF.
QLabel* MakePlainLabel(unsigned stringId);
// OK (the default button) and Cancel under their ids, pressing the dialog's accept and reject.
QDialogButtonBox* MakeOkCancel(QDialog* dialog, Qt::Orientation orientation);
// A label whose text names its buddy's mnemonic ("&N"), as wide as the whole text.
QLabel* MakeMnemonicLabel(const QString& text);
// An etched line, across (horizontal) or down, registered under the id (unregistered for 0).
QFrame* MakeEtchedLine(bool horizontal, int id = 0);

#pragma once

#include <initializer_list>

#include <QStyle>

class QDialog;
class QDialogButtonBox;
#include <QLabel>
#include <QPushButton>
class QWidget;

// The shape every notice of the program shares: a standard icon at the top left, the body
// beside it and the buttons in a row at the bottom right.

// The system's standard icon of the kind in a label registered under the id.
QLabel* MakeIconLabel(int id, QStyle::StandardPixmap icon);
// A plain-text label, selectable, broken only where its text breaks, under the id (none for 0).
QLabel* MakeTextLabel(int id, const QString& text);
// A button under the id; the default one is pressed by Enter.
QPushButton* MakeButton(int id, const QString& text, bool isDefault = false);

// Lays out the dialog: icon (may be null) beside the body, buttons (may be empty) below.
void LayOutNotice(QDialog* dialog, QLabel* icon, QWidget* body,
                  std::initializer_list<QPushButton*> buttons);

// A caption without a close box (the templates without a system menu).
void RemoveCloseBox(QDialog* dialog);

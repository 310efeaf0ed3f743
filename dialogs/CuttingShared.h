#pragma once

#include <QFont>
#include <QString>

class QWidget;

// What the Cut and Test Cutting dialogs share.

// The 9-point font of the file previews: the face of the string table, which is a fixed-pitch
// face, served by the fixed-pitch Japanese face installed here.
QFont PreviewFont();

// The file-name part of a path: what follows its last separator, unless that is its first
// character.
QString FileNamePart(const QString& path);

// Enables or disables the control of the window; a picture button shows its disabled picture.
void EnableControl(QWidget* window, int id, bool on);

// A message box with the program's caption, owned by the dialog.
int CuttingMessage(QWidget* owner, const QString& text, unsigned type);

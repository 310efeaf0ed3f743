#pragma once

#include <QColor>

// The dialog background colour that the pictures of the image controls are drawn over
// transparently, on the panel and in the machine dialogs.
inline const QColor kDialogBackground(236, 233, 216);

#pragma once

#include <QFont>

// The 9-point font of the file previews: the face of the string table, which is a fixed-pitch
// face, served by the fixed-pitch Japanese face installed here.
QFont PreviewFont();

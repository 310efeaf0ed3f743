#ifndef PLATFORM_BITMAPSTORE_H
#define PLATFORM_BITMAPSTORE_H

#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

// The program's pictures by bitmap id: one SVG each, resources/bitmaps/<id>.svg, compiled in
// as the Qt resource ":/bitmaps/<id>.svg".
QString BitmapPath(int id);
bool HasBitmap(int id);

// The size the picture is drawn for (its SVG width and height); empty for an unknown id.
QSize BitmapSize(int id);

// The picture rendered at its own size, or at the given one. Where nothing is drawn the picture
// is transparent, and so is every pixel of the mask colour magenta, RGB(255, 0, 255). A null
// pixmap for an unknown id.
QPixmap LoadBitmap(int id);
QPixmap LoadBitmap(int id, QSize size);

}  // namespace platform

#endif

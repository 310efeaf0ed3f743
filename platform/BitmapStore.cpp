/*
 * Turns a bitmap id into a pixmap by rendering its SVG resource into an image and then clearing
 * the mask colour. The one-argument LoadBitmap goes through BitmapSize, whose empty result for an
 * unknown id ends in a null pixmap.
 */
#include "platform/BitmapStore.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace platform {

QString BitmapPath(int id) {
    return QStringLiteral(":/bitmaps/%1.svg").arg(id);
}

bool HasBitmap(int id) {
    return QFile::exists(BitmapPath(id));
}

QSize BitmapSize(int id) {
    if (!HasBitmap(id)) {
        return {};
    }
    return QSvgRenderer(BitmapPath(id)).defaultSize();
}

QPixmap LoadBitmap(int id) {
    return LoadBitmap(id, BitmapSize(id));
}

QPixmap LoadBitmap(int id, QSize size) {
    QSvgRenderer renderer(BitmapPath(id));
    if (!renderer.isValid() || size.isEmpty()) {
        return {};
    }
    // Not premultiplied, so the colours can be compared directly below.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are edited.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    const QRgb mask = qRgb(255, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only fully opaque magenta is cleared; an antialiased edge pixel blended with it
            // keeps its colour.
            if ((line[x] | 0xFF000000u) == mask && qAlpha(line[x]) == 255) {
                line[x] = 0;
            }
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace platform
